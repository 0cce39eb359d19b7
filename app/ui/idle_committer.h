#pragma once
// Binds the idle commit of the session to the window system: the user's
// input counts as activity, and a timer commits once the program has sat
// idle for the timeout in its main event loop.

#include "app/idle_commit.h"

#include <QObject>

class QTimer;

namespace lx::ui {

class TIdleCommitter : public QObject
{
    Q_OBJECT

public:
    explicit TIdleCommitter(TDM &dm, std::chrono::milliseconds timeout = TIdleCommit::kTimeout,
                            QObject *parent = nullptr);
    ~TIdleCommitter() override;

    TIdleCommit &Core() { return m_core; }
    // How many idle commits were made (for the log and the tests).
    int Commits() const { return m_commits; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tick();

    TIdleCommit m_core;
    QTimer *m_timer;
    int m_commits = 0;
};

} // namespace lx::ui
