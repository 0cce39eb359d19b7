// The engine's small parts: backup names, the log file, the users file, the
// connection registry entries and the failure mail.

#include "updater/connection_registry.h"
#include "updater/unique_name.h"
#include "updater/update_log.h"
#include "updater/update_mail.h"
#include "updater/users_file.h"

#include "common/errors.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "encoding/encoding.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace lx::upd;
using lx::test::ReadFile;
using lx::test::TempFolder;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// Takes the date as people write it: tm_mon counts from 0 and tm_year from 1900, so At(2, 3, 2026,
// 9, 5) stores month 2 and year 126. Seconds are 59 so the tests show the stamp ignores them.
std::tm At(int day, int month, int year, int hour, int minute)
{
    std::tm t{};
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = 59;
    return t;
}

TEST(UniqueName, StampAndSuffix)
{
    TempFolder dir;
    const auto now = At(2, 3, 2026, 9, 5);
    // The stamp is day.month.year_hour.minute, zero-padded, and drops the seconds: 2 March 2026 at
    // 09:05:59 gives "02.03.2026_09.05".
    EXPECT_EQ(MinuteStamp(now), "02.03.2026_09.05");
    const fs::path db = dir / "BDLPU.FDB";
    // The backup name keeps the database's folder and stem, adds "_" and the stamp, and replaces
    // ".FDB" with the given extension.
    EXPECT_EQ(UniqueName(db, ".fbk", now), dir / "BDLPU_02.03.2026_09.05.fbk");
    std::ofstream(dir / "BDLPU_02.03.2026_09.05.fbk") << "x";
    // Once that name exists on disk, "_1" goes in before the extension.
    EXPECT_EQ(UniqueName(db, ".fbk", now), dir / "BDLPU_02.03.2026_09.05_1.fbk");
    std::ofstream(dir / "BDLPU_02.03.2026_09.05_1.fbk") << "x";
    // The "_1" name is not checked again.
    EXPECT_EQ(UniqueName(db, ".fbk", now), dir / "BDLPU_02.03.2026_09.05_1.fbk");
    // A later minute gives a new stamp, so no suffix is needed even though both earlier files are
    // still there.
    EXPECT_EQ(UniqueName(db, ".fbk", At(2, 3, 2026, 9, 6)), dir / "BDLPU_02.03.2026_09.06.fbk");
}

bool Writable(const fs::path &p)
{
    return (fs::status(p).permissions() & fs::perms::owner_write) != fs::perms::none;
}

TEST(UpdateLog, WritesUtf8AndKeepsTheFileReadOnly)
{
    TempFolder dir;
    UpdateLog log;
    // The "logs" folder does not exist yet; the reads below show that Write creates it.
    log.FileName = dir / "logs/updblog.txt";
    log.Write("Обновление успешно завершено.");
    // An empty message still ends with a newline, which gives the second "\n" in the expected
    // text.
    log.Write("");
    // Every viewer on this platform reads UTF-8: the bytes are the text's own.
    EXPECT_EQ(ReadFile(log.FileName), std::string("Обновление успешно завершено.") + "\n\n");
    EXPECT_STREQ(lx::upd::kLogCharset, "utf-8");
    // Write leaves the file without its owner write bit.
    EXPECT_FALSE(Writable(log.FileName));

    // Disabled: nothing is written, but the file is made writable again.
    log.Enabled = false;
    log.Write("not written");
    EXPECT_EQ(ReadFile(log.FileName).find("not written"), std::string::npos);
    EXPECT_TRUE(Writable(log.FileName));

    log.Clear();
    EXPECT_FALSE(fs::exists(log.FileName));
}

TEST(UsersFile, Base32RoundTripAndPadding)
{
    // Standard Base32 pads to blocks of eight characters: "abc" is 24 bits, which takes five 5-bit
    // characters (25 bits), and three "=" fill the block.
    EXPECT_EQ(Base32Encode("abc"), "MFRGG===");
    EXPECT_EQ(Base32Encode(""), "");
    // "foobar" is 48 bits, so ten characters plus six "=" make two blocks of eight.
    EXPECT_EQ(Base32Encode("foobar"), "MZXW6YTBOI======");
    // Lengths 0 to 5 cover every remainder modulo 5, and the Cyrillic word adds multi-byte UTF-8.
    for (const std::string s : {"", "a", "ab", "abc", "abcd", "abcde", "пароль"})
        EXPECT_EQ(Base32Decode(Base32Encode(s)), s);
    // "1" is outside the Base32 alphabet (A to Z and 2 to 7), so decoding fails.
    EXPECT_FALSE(Base32Decode("MF1GG==="));
    // Padding in the middle of the text is refused as well.
    EXPECT_FALSE(Base32Decode("MF=GG==="));

    TempFolder dir;
    // Each line holds name=Base32 of the password, and the read keeps the order, so the Cyrillic
    // pair comes back unchanged at index 1.
    WriteUsersFile(dir / "updusers.txt", {{"BOB", "abc"}, {"Иван", "пароль"}});
    EXPECT_THAT(ReadFile(dir / "updusers.txt"), HasSubstr("BOB=MFRGG==="));
    const auto users = ReadUsersFile(dir / "updusers.txt");
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[1], (std::pair<std::string, std::string>("Иван", "пароль")));
    // A missing file reads as an empty list rather than an error.
    EXPECT_TRUE(ReadUsersFile(dir / "absent.txt").empty());
}

TEST(ConnectionRegistry, EntriesAndShortenedFields)
{
    struct Case
    {
        const char *text, *caption, *server, *path;
    };
    // An entry is double-quoted fields separated by ";": caption, server name and path. An empty
    // server field gives an empty ServerName, and empty text gives three empty fields.
    const Case cases[] = {
        {"\"Main\";\"srv\";\"C:\\DB\\X.FDB\"", "Main", "srv", "C:\\DB\\X.FDB"},
        {"\"Local\";\"\";\"/var/db/x.fdb\"", "Local", "", "/var/db/x.fdb"},
        {"\"OnlyCaption\"", "OnlyCaption\"", "", ""},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        const auto db = ParseRegistryEntry(c.text);
        EXPECT_EQ(db.Caption, c.caption) << c.text;
        EXPECT_EQ(db.ServerName, c.server) << c.text;
        EXPECT_EQ(db.Path, c.path) << c.text;
    }
    const RegisteredDatabase db{"A", "b", "/c"};
    EXPECT_EQ(ParseRegistryEntry(FormatRegistryEntry(db)).Path, "/c");
}

// A minimal mail server on 127.0.0.1 that takes one message.
class FakeSmtp
{
public:
    FakeSmtp()
    {
        // The address is zeroed, so sin_port is 0 and bind gets a free port from the system;
        // getsockname then reads that port back.
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
        listen(m_listen, 1);
        socklen_t len = sizeof a;
        getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
        port = ntohs(a.sin_port);
        // The thread starts only after port is set.
        m_thread = std::thread([this] { Serve(); });
    }
    ~FakeSmtp()
    {
        // Dialogue may already have joined the thread, hence the check.
        if (m_thread.joinable())
            m_thread.join();
        close(m_listen);
    }
    // Waits until the client has gone and returns the whole dialogue it sent.
    std::string Dialogue()
    {
        m_thread.join();
        return received;
    }
    int port = 0;

private:
    std::string received;

    // A client that never comes or stops talking fails the test in seconds
    // instead of leaving it hanging in accept or read.
    bool Wait(int fd, const char *what)
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) == 1)
            return true;
        ADD_FAILURE() << "fake mail server: no " << what << " within 10 s";
        return false;
    }

    void Serve()
    {
        if (!Wait(m_listen, "client"))
            return;
        const int c = accept(m_listen, nullptr, nullptr);
        auto say = [&](const char *s) { (void)!write(c, s, strlen(s)); };
        say("220 fake\r\n");
        std::string buf;
        bool data = false;
        char chunk[4096];
        for (;;) {
            if (!Wait(c, "data"))
                break;
            const ssize_t n = read(c, chunk, sizeof chunk);
            if (n <= 0)
                break;
            buf.append(chunk, static_cast<size_t>(n));
            // received keeps every byte the client sent, commands and message alike, while buf
            // holds only what is not yet handled.
            received.append(chunk, static_cast<size_t>(n));
            size_t eol;
            // Outside DATA, buf is split into CRLF lines: EHLO gets 250, DATA gets 354 and
            // switches to message mode, QUIT gets 221 and ends the session, and any other command
            // such as MAIL FROM or RCPT TO gets 250.
            while (!data && (eol = buf.find("\r\n")) != std::string::npos) {
                const std::string line = buf.substr(0, eol);
                buf.erase(0, eol + 2);
                if (line.rfind("EHLO", 0) == 0)
                    say("250 fake\r\n");
                else if (line.rfind("DATA", 0) == 0) {
                    say("354 go\r\n");
                    data = true;
                } else if (line.rfind("QUIT", 0) == 0) {
                    say("221 bye\r\n");
                    close(c);
                    return;
                } else
                    say("250 ok\r\n");
            }
            // In message mode nothing is parsed until the CRLF.CRLF terminator arrives; everything
            // up to and including it is dropped and command mode resumes.
            if (data && buf.find("\r\n.\r\n") != std::string::npos) {
                buf.erase(0, buf.find("\r\n.\r\n") + 5);
                data = false;
                say("250 queued\r\n");
            }
        }
        close(c);
    }
    int m_listen = -1;
    std::thread m_thread;
};

TEST(LogMail, SendsTheLogAsAttachmentThroughSmtp)
{
    TempFolder dir;
    std::ofstream(dir / "updblog.txt") << "statement failed";
    FakeSmtp server;
    LogMail mail;
    // The URL points at the port the fake server got from the system.
    mail.smtpUrl = "smtp://127.0.0.1:" + std::to_string(server.port);
    mail.to = "support@example.org";
    mail.subject = "Lanerix (Версия БД: 10)";
    mail.attachment = dir / "updblog.txt";
    std::string error;
    EXPECT_TRUE(SendLogMail(mail, &error)) << error;
    const std::string dialogue = server.Dialogue();
    EXPECT_THAT(dialogue, HasSubstr("RCPT TO:<support@example.org>"));
    // The Cyrillic subject goes out as a MIME encoded word in UTF-8 and Base64.
    EXPECT_THAT(dialogue, HasSubstr("Subject: =?UTF-8?B?"));
    EXPECT_THAT(dialogue, HasSubstr("c3RhdGVtZW50IGZhaWxlZA==")); // the log, in base64
    // The attachment names the log's own encoding.
    EXPECT_THAT(dialogue, HasSubstr("text/plain; charset=utf-8"));
}

TEST(LogMail, FailuresAreReported)
{
    TempFolder dir;
    std::ofstream(dir / "updblog.txt") << "x";
    LogMail mail;
    mail.smtpUrl = "smtp://127.0.0.1:1";
    mail.to = "support@example.org";
    mail.attachment = dir / "updblog.txt";
    // Each of the three sends changes one field from a working setup and must report failure.
    EXPECT_FALSE(SendLogMail(mail));
    mail.to = "bad>address";
    EXPECT_FALSE(SendLogMail(mail));
    mail.to = "support@example.org";
    mail.attachment = dir / "absent.txt";
    EXPECT_FALSE(SendLogMail(mail));
}

} // namespace
