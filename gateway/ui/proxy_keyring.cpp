#include "gateway/ui/proxy_keyring.h"

#include "gateway/proxy_secret.h"

#include <QEventLoop>
#include <QTimer>

#ifdef LX_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace lx::gateway::ui {

namespace {

#ifdef LX_HAVE_KEYCHAIN
const QString kService = QStringLiteral("lanerix-gateway");
const QString kKey = QStringLiteral("proxy");

// Runs a keyring job to its end (a few seconds at most); false when it failed.
bool run(QKeychain::Job &job)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    if (!finished)
        loop.exec();
    return finished && job.error() == QKeychain::NoError;
}
#endif

// Tests and the unattended mode do not touch the user's keyring.
bool keyringWanted()
{
    return qEnvironmentVariableIsEmpty("LANERIX_NO_KEYRING");
}

} // namespace

std::optional<std::string> readProxyPassword()
{
#ifdef LX_HAVE_KEYCHAIN
    if (keyringWanted()) {
        QKeychain::ReadPasswordJob job(kService);
        job.setKey(kKey);
        if (run(job))
            return job.textData().toStdString();
    }
#endif
    return ProxySecretFile::read();
}

void writeProxyPassword(const std::string &password)
{
#ifdef LX_HAVE_KEYCHAIN
    if (keyringWanted()) {
        bool stored = false;
        if (password.empty()) {
            QKeychain::DeletePasswordJob job(kService);
            job.setKey(kKey);
            run(job);
        } else {
            QKeychain::WritePasswordJob job(kService);
            job.setKey(kKey);
            job.setTextData(QString::fromStdString(password));
            stored = run(job);
        }
        if (stored) {
            // The keyring holds it: no copy stays in the file.
            ProxySecretFile::write({});
            return;
        }
    }
#endif
    ProxySecretFile::write(password);
}

} // namespace lx::gateway::ui
