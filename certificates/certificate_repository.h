#pragma once
// The statements on BD_HL, over one transaction (the session's). Every value
// is a bound parameter; statements are prepared on first use and reused.

#include "certificates/certificate_record.h"
#include "certificates/certificate_rules.h"
#include "fbdb/fbdb.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lx {

class CertificateRepository;

// A save refused because another workstation changed or deleted the
// certificate after it was read: nothing was written.
class ECertificateConflict : public Error
{
public:
    enum class Kind { Changed, Deleted };
    ECertificateConflict(Kind kind, const std::string &text) : Error(text), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// "ЛН изменён на другом рабочем месте …" with who changed it and when, when
// the row says so; "ЛН удалён на другом рабочем месте …" for a deleted one.
std::string CertificateChangedText(const std::string &modifyUser,
                                   const std::optional<fb::Date> &modifyDate);
std::string CertificateDeletedText();

// Hands out the rows of the certificate list in batches, so a list window
// reads only what it shows. Valid until the list is opened again or the
// repository is gone.
class CertificateCursor
{
public:
    CertificateCursor() = default;
    // Appends up to `count` rows to `out`; returns how many were appended
    // (fewer than asked only at the end).
    std::size_t fetch(std::vector<CertificateRecord> &out, std::size_t count);
    bool atEnd() const { return m_atEnd; }

private:
    friend class CertificateRepository;
    CertificateCursor(CertificateRepository *repo, std::uint64_t generation)
        : m_repo(repo), m_generation(generation), m_atEnd(false)
    {}
    CertificateRepository *m_repo = nullptr;
    std::uint64_t m_generation = 0;
    bool m_atEnd = true;
};

class CertificateRepository : public INumberLookup
{
public:
    explicit CertificateRepository(fb::Transaction &tr);
    ~CertificateRepository() override;
    CertificateRepository(const CertificateRepository &) = delete;
    CertificateRepository &operator=(const CertificateRepository &) = delete;

    fb::Transaction &transaction() { return m_tr; }

    // Next key from the generator "GEN_BD_HL_ID".
    std::int64_t NewId();

    // The list, ordered by LN_CODE, LN_DATE.
    CertificateCursor OpenList();
    // The row with this ID, read again; nullopt when it is gone.
    std::optional<CertificateRecord> Refresh(std::int64_t id);
    // The same, with the row's version (ROW_VERSION, raised by the database
    // on every change of the row).
    std::optional<CertificateRecord> Refresh(std::int64_t id, std::int64_t &rowVersion);

    // Insert takes the record's ID (take one from NewId first).
    void Insert(const CertificateRecord &record);
    // Writes every column except ID into the row whose ID is oldId.
    void Update(const CertificateRecord &record, std::int64_t oldId);
    // The editor's save: writes into the row oldId, when it is still at
    // rowVersion, the columns whose value differs from `read` (the row as it
    // was read for the edit) and MODIFY_USER; never ID, BATCHNO (the register
    // export's stamp) or the dates the database keeps. Throws
    // ECertificateConflict, writing nothing, when another writer changed or
    // deleted the row since. Returns the row's new version.
    std::int64_t UpdateChanged(const CertificateRecord &record, const CertificateRecord &read,
                               std::int64_t oldId, std::int64_t rowVersion);
    std::uint64_t Delete(std::int64_t oldId);
    // Every certificate with this number (register file import).
    std::uint64_t DeleteByNumber(const std::string &lnCode);
    // Exactly the given rows, all or none.
    std::uint64_t DeleteSelected(const std::vector<std::int64_t> &ids);
    // Stamps the register file name (without folder and ".xml") into the
    // given rows, all or none.
    std::uint64_t StampRegister(const std::string &batchNo, const std::vector<std::int64_t> &ids);

    bool NumberInUseElsewhere(NumberColumn column, std::int64_t id,
                              const std::string &number) override;

    // The SQL texts, for reading and for the benchmarks.
    static const std::string &ListSql();
    static const std::string &InsertSql();
    static const std::string &UpdateSql();

private:
    friend class CertificateCursor;
    struct Impl;
    std::unique_ptr<Impl> d;
    fb::Transaction &m_tr;

    std::size_t fetchRows(std::uint64_t generation, std::vector<CertificateRecord> &out,
                          std::size_t count, bool &atEnd);
};

} // namespace lx
