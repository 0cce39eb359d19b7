#include "exchange/register_export.h"

#include "certificates/certificate_rules.h"
#include "common/errors.h"
#include "exchange/register_db.h"
#include "exchange/register_rows.h"
#include "exchange/register_xml.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <regex>
#include <sys/file.h>
#include <unistd.h>

namespace lx {

namespace fs = std::filesystem;

namespace {

const char *const kCaption = "Внимание";

// REGNUM is ten digits of text: a leading zero belongs to it, so it is never
// read as a number. Empty when it is not digits only, or all zeros.
std::string registrationNumber(const FieldRow &lpu)
{
    const std::string text = FieldText(lpu, "REGNUM");
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.find_first_not_of('0') == std::string::npos)
        return {};
    return text;
}

// The part files of exports, named after their batch (RegisterBatchName).
bool IsRegisterPartFile(const std::string &name)
{
    static const std::regex part(R"(L_[0-9]+_[0-9]{4}_[0-9]{2}_[0-9]{2}_[0-9]{2,}\.xml\.part)");
    return std::regex_match(name, part);
}

// An export holds the output folder shared while its part file exists. The
// one that gets it exclusively knows every part file there belongs to an
// export that was killed before it could finish. A part file whose batch is
// stamped in the database was complete before its stamp was committed (the
// kill came before the rename), so it is put in place; any other is removed.
// Finished files are never touched. The kernel lets go of a killed process's
// lock, so a leftover never blocks anyone. Where the folder cannot be locked
// nobody touches anything and the export goes on.
class OutputFolderLock
{
public:
    OutputFolderLock(const fs::path &folder,
                     const std::function<bool(const std::string &)> &stamped)
    {
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        if (lock(LOCK_EX | LOCK_NB))
            settleLeftovers(folder, stamped);
        // Waits at most for another export's settling of leftovers.
        lock(LOCK_SH);
    }
    ~OutputFolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OutputFolderLock(const OutputFolderLock &) = delete;
    OutputFolderLock &operator=(const OutputFolderLock &) = delete;

private:
    bool lock(int how)
    {
        int rc;
        while ((rc = ::flock(m_fd, how)) != 0 && errno == EINTR) {
        }
        return rc == 0;
    }
    static void settleLeftovers(const fs::path &folder,
                                const std::function<bool(const std::string &)> &stamped)
    {
        std::vector<fs::path> leftovers;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code ignored;
            if (IsRegisterPartFile(it->path().filename().string()) &&
                it->symlink_status(ignored).type() == fs::file_type::regular)
                leftovers.push_back(it->path());
        }
        for (const fs::path &part : leftovers) {
            fs::path target = part;
            target.replace_extension(); // "L_….xml"
            std::error_code ignored;
            if (stamped(target.stem().string()))
                fs::rename(part, target, ignored);
            else
                fs::remove(part, ignored);
        }
    }
    int m_fd = -1;
};

bool BatchIsStamped(fb::Transaction &tr, const std::string &batchNo)
{
    fb::Statement st(tr, "select first 1 1 from BD_HL where BATCHNO = :BATCHNO");
    st.setText("BATCHNO", batchNo);
    st.execute();
    return st.fetch();
}

std::string ExistingFileText(const fs::path &target)
{
    return "Файл " + target.string() +
           " уже существует. Реестр не сформирован: существующий файл не заменяется. Повторите "
           "формирование реестра.";
}

// The day's number taken by a build; handed back when the build wrote
// nothing, so that the next one takes it again.
class NumberTaken
{
public:
    NumberTaken(fb::Transaction &tr, const fb::Date &day)
        : m_tr(tr), m_day(day), m_number(NextRegisterNumber(tr, day))
    {}
    ~NumberTaken()
    {
        if (m_used)
            return;
        try {
            ReturnRegisterNumber(m_tr, m_day, m_number);
        } catch (...) {
            // A number not handed back is a gap in the day's numbers, no more.
        }
    }
    NumberTaken(const NumberTaken &) = delete;
    NumberTaken &operator=(const NumberTaken &) = delete;
    std::int64_t number() const { return m_number; }
    // Certificates are stamped with it, or its name is taken by a file.
    void use() { m_used = true; }

private:
    fb::Transaction &m_tr;
    fb::Date m_day;
    std::int64_t m_number;
    bool m_used = false;
};

// The file under its temporary name; removed unless handed over by commit().
class TempFile
{
public:
    explicit TempFile(fs::path target)
        : m_target(std::move(target)), m_temp(m_target.string() + ".part")
    {
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd < 0)
            fail("Не удалось создать файл ");
    }
    ~TempFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_committed && !m_kept) {
            std::error_code ec;
            fs::remove(m_temp, ec);
        }
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    void write(const std::string &text)
    {
        const char *p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail("Не удалось записать файл ");
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // Makes the content durable; the file is complete afterwards.
    void finish()
    {
        if (::fsync(m_fd) != 0)
            fail("Не удалось записать файл ");
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            fail("Не удалось записать файл ");
    }
    // The complete file stays under its temporary name whatever happens.
    void keep() { m_kept = true; }
    // Puts the complete file in place of the target; a file already there
    // is never replaced.
    void commit()
    {
        if (::renameat2(AT_FDCWD, m_temp.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) !=
            0) {
            const int err = errno;
            if (err == EEXIST)
                throw Error(ExistingFileText(m_target));
            // A file system without the no-replace rename: look first.
            std::error_code ec;
            if (err != EINVAL || fs::exists(fs::symlink_status(m_target, ec)))
                throw Error("Не удалось записать файл " + m_target.string() + ": " +
                            std::strerror(err == EINVAL ? EEXIST : err));
            fs::rename(m_temp, m_target, ec);
            if (ec)
                throw Error("Не удалось записать файл " + m_target.string() + ": " + ec.message());
        }
        m_committed = true;
    }

private:
    [[noreturn]] void fail(const std::string &what)
    {
        throw Error(what + m_temp.string() + ": " + std::strerror(errno));
    }
    fs::path m_target, m_temp;
    int m_fd = -1;
    bool m_committed = false;
    bool m_kept = false;
};

} // namespace

std::string RegisterFindingMessage(const RegisterFinding &f)
{
    return "ЛН № " + f.lnCode + " заполнен некорректно." + "\r\n" + f.text + "\r\n" +
           " ЛН в реестр не включен.";
}

fb::Date LocalToday()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    return fb::Date{std::chrono::year{tm.tm_year + 1900},
                    std::chrono::month{static_cast<unsigned>(tm.tm_mon + 1)},
                    std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
}

const std::string &NotClosedQuestion()
{
    static const std::string text = "В выборке есть незакрытые ЛН.\r\nОни не будут включены в "
                                    "реестр.\r\nПродолжить формирование реестра?";
    return text;
}

std::string NothingExportedMessage(const RegisterExportResult &result)
{
    if (result.cancelled || !result.file.empty() || !result.writtenIds.empty())
        return {};
    // The findings were shown one by one; this says what came of them.
    if (!result.findings.empty())
        return "Реестр не сформирован: ни один закрытый ЛН выборки не прошёл проверку.";
    return "Реестр не сформирован: в выборке нет закрытых ЛН.";
}

RegisterExportResult BuildRegisterFile(CertificateRepository &repo,
                                       const std::vector<std::int64_t> &ids,
                                       const RegisterExportOptions &options, IMessages &messages)
{
    fb::Transaction &tr = repo.transaction();
    const FieldRow lpu = ReadLpuRow(tr, options.lpuId);
    const std::string regnum = registrationNumber(lpu);
    if (regnum.empty())
        throw Error("Не заполнен Рег.номер(Vaskor) в настройках ЛПУ");
    if (ids.empty())
        throw Error("Не выбрано ни одной записи для формирования реестра");

    NumberTaken counter(tr, options.today);
    RegisterExportResult result;
    const std::string batchNo = RegisterBatchName(regnum, options.today, counter.number());
    const fs::path target = options.outputFolder / (batchNo + ".xml");

    fs::create_directories(options.outputFolder);
    // A file of that name (from a database restored to an earlier day's
    // state, say) is never replaced; the number stays taken, so the next
    // build goes on with the next one.
    {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(target, ec))) {
            counter.use();
            throw Error(ExistingFileText(target));
        }
    }
    const OutputFolderLock folderLock(options.outputFolder, [&tr](const std::string &batch) {
        return BatchIsStamped(tr, batch);
    });
    TempFile file(target);
    RegisterHeader header;
    header.softwareVersion = options.softwareVersion;
    header.author = options.author;
    header.phone = FieldText(lpu, "PHONE");
    header.email = FieldText(lpu, "EMAIL");
    header.lpuOgrn = FieldText(lpu, "LPU_OGRN");
    file.write(RegisterFileHead(header));

    // The rules begin with the session's retaining commit. The session reads
    // committed data and the build writes nothing before its stamp, so one
    // commit serves every certificate of the build as well as one each would.
    bool committed = false;
    const auto commitOnce = [&] {
        if (!committed && options.commitRetaining)
            options.commitRetaining();
        committed = true;
    };
    // One statement per chunk of the selection; only that chunk is held.
    RegisterRows rows(repo, ids);
    const RuleContext context{rows, commitOnce};
    bool askedAboutOpen = false;
    std::string blocks;
    while (rows.next()) {
        blocks.clear();
        for (const auto &[id, record] : rows.chunk()) {
            if (!record) {
                result.missing.push_back(id);
                continue;
            }
            if (record->integer(Col::IS_CLOSED) > 0) {
                const std::string text = FirstCertificateError(*record, context);
                if (!text.empty()) {
                    result.findings.push_back({id, record->text(Col::LN_CODE), text});
                    if (options.onFinding)
                        options.onFinding(result.findings.back());
                    continue;
                }
                result.writtenIds.push_back(id);
                blocks += RegisterRowBlock(*record);
            } else {
                if (!askedAboutOpen) {
                    askedAboutOpen = true;
                    if (messages.show(NotClosedQuestion(), kCaption, MsgIcon::Question,
                                      MsgButtons::YesNo) != MsgResult::Yes) {
                        result.cancelled = true;
                        return result; // the temporary file goes with `file`
                    }
                }
                result.notClosed.push_back(id);
            }
        }
        file.write(blocks);
    }
    if (result.writtenIds.empty())
        return result;

    file.write(RegisterFileTail());
    file.finish();
    // The stamp and the file go together. With a commit given, the stamp is
    // committed before the file is put in place: a kill in between leaves a
    // complete part file of a stamped batch, which the next export puts in
    // place (a file in place always has its certificates stamped). Without
    // one, the file is put in place and the caller commits.
    const bool commitHere = static_cast<bool>(options.commitStamp);
    fb::executeImmediate(tr, "SAVEPOINT LX_REGISTER_STAMP");
    try {
        repo.StampRegister(batchNo, result.writtenIds);
        if (commitHere)
            options.commitStamp();
        else
            file.commit();
        counter.use();
    } catch (...) {
        try {
            fb::executeImmediate(tr, "ROLLBACK TO SAVEPOINT LX_REGISTER_STAMP");
        } catch (...) {
            // The first error is the one to tell; a lost connection undid it all.
        }
        throw;
    }
    if (commitHere) {
        // The stamp is committed (with its savepoint): the part file stays for
        // the next export even if it cannot be put in place now.
        file.keep();
        file.commit();
    } else {
        fb::executeImmediate(tr, "RELEASE SAVEPOINT LX_REGISTER_STAMP");
    }
    result.file = target;
    result.batchNo = batchNo;
    return result;
}

} // namespace lx
