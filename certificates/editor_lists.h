#pragma once
// The code lists and pick lists of the certificate editor: classifiers with
// an optional filter line, the staff list of the doctor and chairman pickers,
// employers and sanatoriums, and the grouped ICD-10 list. Each list is read
// whole when it is (re)opened; they hold tens to a few thousand rows.

#include "certificates/editor_rules.h"
#include "fbdb/fbdb.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx {

class TLookupList
{
public:
    // The SQL text is head, the filter line, tail, one per line. The filter
    // line is a program constant (never typed text); empty, it stays a comment.
    TLookupList(std::string head, std::string tail);

    void SetFilterLine(std::string line) { m_filter = std::move(line); }
    const std::string &FilterLine() const { return m_filter; }
    std::string Sql() const;

    void Open(fb::Transaction &tr);
    void Close();
    bool IsOpen() const { return m_open; }

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<std::string> &Columns() const { return m_columns; }
    int ColumnIndex(std::string_view column) const; // -1 when absent
    const fb::Value &Value(int row, std::string_view column) const;
    std::string Text(int row, std::string_view column) const;
    // The first row whose column has this text; -1 when none.
    int Locate(std::string_view column, const std::string &text) const;

private:
    std::string m_head, m_tail, m_filter;
    bool m_open = false;
    std::vector<std::string> m_columns;
    std::vector<std::vector<fb::Value>> m_rows;
};

// The lists, built with their SQL.
TLookupList MakeReasonsList();           // KL_CAUSE_DISABILITY, IS_DOPCODE = 0
TLookupList MakeAdditionalReasonsList(); // IS_DOPCODE = 1
TLookupList MakeRelationsList();         // qryKLReltvLink
TLookupList MakeBreachesList();          // qryKlViolTrt
TLookupList MakeOutcomesList();          // qryKlStsDisable
TLookupList MakeDoctorTitlesList();      // qryKlProffDoct
TLookupList MakeDoctorsList();           // qryBdEmpl
// qryInshurers: 0 = organisations, 1 = sanatoriums.
TLookupList MakeInsurersList(int typeInsured);
// qryMKB10: ID, NO_CLASS, NO_BLOCK, CODE, NAME, NMBLOCK, NMCLASS, CODENAME.
TLookupList MakeMkb10List();
// qryNowLPU.
TLookupList MakeNowLpuList();

// A row of the staff list as the pickers use it.
StaffRow StaffRowOf(const TLookupList &doctors, int row);
// The whole row of a list, by column name.
FieldRow FieldRowOf(const TLookupList &list, int row);

} // namespace lx
