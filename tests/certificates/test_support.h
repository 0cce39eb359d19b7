#pragma once
// Shared pieces of the certificate tests: dates, a sound certificate, a number
// lookup held in memory.

#include "certificates/certificate_record.h"
#include "certificates/certificate_rules.h"
#include "tests/support/dates.h"

#include <string>
#include <vector>

namespace lxtest {

using lx::test::D;

// A certificate that passes every rule of both variants without a warning.
inline lx::CertificateRecord SoundCertificate()
{
    using lx::Col;
    lx::CertificateRecord r;
    r.setInt(Col::ID, 1);
    r.setText(Col::SURNAME, "Иванова");
    r.setText(Col::NAME, "Мария");
    r.setText(Col::PATRONIMIC, "Петровна");
    r.setText(Col::EMPLOYER, "ООО Ромашка");
    r.setInt(Col::EMPL_FLAG, 1);
    r.setText(Col::LN_CODE, "777412154728");
    r.setInt(Col::PRIMARY_FLAG, 1);
    r.setInt(Col::DUPLICATE_FLAG, 0);
    r.setDate(Col::LN_DATE, D(2021, 3, 1));
    r.setText(Col::LPU_OGRN, "1027700132195");
    r.setDate(Col::BIRTHDAY, D(1980, 5, 1));
    r.setInt(Col::GENDER, 1);
    r.setText(Col::REASON1, "01");
    r.setDate(Col::TREAT1_DT1, D(2021, 3, 1));
    r.setDate(Col::TREAT1_DT2, D(2021, 3, 10));
    r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 11));
    r.setInt(Col::BOZ_FLAG, 0);
    r.setInt(Col::IS_CLOSED, 1);
    r.setText(Col::SNILS, "11223344595");
    return r;
}

// Numbers "stored" in other rows; counts the lookups and notes each event.
class MemoryNumbers : public lx::INumberLookup
{
public:
    struct Row
    {
        lx::NumberColumn column;
        std::int64_t id;
        std::string number;
    };
    std::vector<Row> rows;
    std::vector<std::string> events; // "commit", "lookup"
    int lookups = 0;

    bool NumberInUseElsewhere(lx::NumberColumn column, std::int64_t id,
                              const std::string &number) override
    {
        ++lookups;
        events.push_back("lookup");
        for (const Row &r : rows)
            if (r.column == column && r.id != id && r.number == number)
                return true;
        return false;
    }
};

} // namespace lxtest
