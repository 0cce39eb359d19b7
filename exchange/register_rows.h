#pragma once
// The certificates of a register selection, read a chunk of IDs at a time
// (one statement per chunk) and handed out in the order of the selection, and
// the number lookups of the register rules answered for a whole chunk at
// once. Only one chunk of records is held, whatever the size of the selection.

#include "certificates/certificate_repository.h"
#include "certificates/certificate_rules.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lx {

class RegisterRows : public INumberLookup
{
public:
    // IDs per statement: the engine tests every place of the list on each
    // row it reads, so longer lists cost more than the statements they save.
    static constexpr std::size_t kChunk = 32;

    RegisterRows(CertificateRepository &repo, const std::vector<std::int64_t> &ids);
    ~RegisterRows() override;
    RegisterRows(const RegisterRows &) = delete;
    RegisterRows &operator=(const RegisterRows &) = delete;

    // Reads the next chunk of the selection; false when the selection is done.
    bool next();
    // The current chunk in the order of the selection: each ID with its
    // record, or null when no certificate has that ID.
    const std::vector<std::pair<std::int64_t, const CertificateRecord *>> &chunk() const
    {
        return m_chunk;
    }

    // Answered from what was read for the chunk; a number the chunk did not
    // ask about goes to the database on its own.
    bool NumberInUseElsewhere(NumberColumn column, std::int64_t id,
                              const std::string &number) override;

private:
    void readRecords(std::size_t begin, std::size_t end);
    void readNumbers();

    struct Statements;
    CertificateRepository &m_repo;
    const std::vector<std::int64_t> &m_ids;
    std::size_t m_next = 0;
    std::unique_ptr<Statements> m_st;
    std::map<std::int64_t, CertificateRecord> m_records;
    std::vector<std::pair<std::int64_t, const CertificateRecord *>> m_chunk;
    // Per number column: each number of the chunk with the IDs that carry it.
    std::array<std::map<std::string, std::vector<std::int64_t>>, 3> m_numbers;
};

} // namespace lx
