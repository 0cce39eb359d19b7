/*
 * Builds the shared certificate database that the editor tests use, and provides helpers that add
 * certificates and staff to it. SetUpTestSuite creates the database once, in a temporary
 * directory, with one institution row. Before each test, SetUp empties the certificate, staff and
 * insured tables. It then opens the per-test transaction tr, which the recording host and the
 * editor share. Exec, Store, StoreCertificates and AddStaff each commit in a transaction of their
 * own, while CountRows reads through tr.
 */
#include "editor_fixture.h"

#include "certificates/identifier_checks.h"
#include "tests/certificates/test_support.h"

namespace lx::test {

fb::ConnectParams EditorDb::s_params;
std::unique_ptr<TempDir> EditorDb::s_dir;
int EditorDb::s_lpuId = 0;

// Formats the serial as eleven zero-padded digits and appends the first digit 0–9 that
// CheckLnNumber finds no fault with. For example, 100001 gives "00000100001" plus that digit. If
// no digit passes, "0" is appended anyway.
std::string ValidLnNumber(std::int64_t serial)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%011lld", static_cast<long long>(serial));
    for (char d = '0'; d <= '9'; ++d) {
        const std::string n = std::string(buf) + d;
        if (CheckLnNumber(n).empty())
            return n;
    }
    return std::string(buf) + "0";
}

CertificateRecord CleanCertificate(const std::string &lnCode)
{
    // The certificate tests' sound certificate, new (no ID) and still open.
    CertificateRecord r = lxtest::SoundCertificate();
    // The ID is nulled so that Store and StoreCertificates can set a fresh one from NewId.
    r.setNull(Col::ID);
    r.setText(Col::LN_CODE, lnCode);
    r.setInt(Col::IS_CLOSED, 0);
    return r;
}

void EditorDb::SetUpTestSuite()
{
    s_dir = std::make_unique<TempDir>();
    s_params = makeCertificateDb({}, s_dir->path() / "editor.fdb");
    fb::Database db;
    db.attach(s_params);
    fb::Transaction tr(db);
    tr.start();
    fb::executeImmediate(tr, "insert into KL_LPU (ID, NOW_LPU, LPU_NAME, LPU_OGRN, LPU_ADDRESS, "
                             "A_REGION, A_CITY, A_HOME, A_INDEX, ECP_EMAIL) values (5, 1, "
                             "'ГБУЗ Поликлиника №3', '1027700132195', 'г. Москва, ул. Щорса, 7', "
                             "'77', '001', '7', '101000', 'ecp@lpu.ru')");
    tr.commit();
    // This must equal the ID inserted above, because MakeEditor gives it to each editor as
    // user.lpuId.
    s_lpuId = 5;
}

void EditorDb::TearDownTestSuite()
{
    s_dir.reset();
}

void EditorDb::SetUp()
{
    db.attach(s_params);
    // Each delete commits before tr starts, so every test begins with no certificates and no
    // insureds. Employee rows with ID 0 or below are kept.
    Exec("delete from BD_HL");
    Exec("delete from BD_EMPLOYEE where ID > 0");
    Exec("delete from BD_INSUREDS");
    tr = std::make_unique<fb::Transaction>(db);
    tr->start();
    // The host's CommitRetaining commits on this transaction, which is the one the editor works
    // in.
    host.tr = tr.get();
}

void EditorDb::TearDown()
{
    // The editor holds a reference to *tr, so it is destroyed before the transaction, and both are
    // destroyed before the database detaches.
    editor.reset();
    tr.reset();
    db.detach();
}

void EditorDb::Exec(const std::string &sql)
{
    fb::Transaction t(db);
    t.start();
    fb::executeImmediate(t, sql);
    t.commit();
}

std::int64_t EditorDb::Store(CertificateRecord record)
{
    fb::Transaction t(db);
    t.start();
    CertificateRepository repo(t);
    const std::int64_t id = repo.NewId();
    record.setInt(Col::ID, id);
    repo.Insert(record);
    t.commit();
    return id;
}

std::vector<std::int64_t> EditorDb::StoreCertificates(int n)
{
    fb::Transaction t(db);
    t.start();
    CertificateRepository repo(t);
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= n; ++i) {
        CertificateRecord r = CleanCertificate(ValidLnNumber(100000 + i));
        r.setText(Col::SURNAME, "Пациент" + std::to_string(i));
        r.setInt(Col::ID, repo.NewId());
        repo.Insert(r);
        ids.push_back(r.integer(Col::ID));
    }
    t.commit();
    return ids;
}

std::int64_t EditorDb::AddStaff(const std::string &doctor, const std::string &titleCode, bool chief,
                                const std::string &identNo)
{
    fb::Transaction t(db);
    t.start();
    fb::Statement st(t, "insert into BD_EMPLOYEE (IDENT_NO, SURNAME, FIRSTNAME, TREAT1_DOCTOR, "
                        "ID_ROLE, IS_CHIEF) values (:IDENT, :SURNAME, 'Имя', :DOCTOR, "
                        "(select ID from KL_CODETITLE_DOCTOR where CODE = :CODE), :CHIEF) "
                        "returning ID");
    // std::stoll throws if identNo has no leading digits. If no title matches the code, the
    // subselect leaves ID_ROLE null.
    st.setInt("IDENT", std::stoll(identNo));
    st.setText("SURNAME", doctor);
    st.setText("DOCTOR", doctor);
    st.setText("CODE", titleCode);
    st.setInt("CHIEF", chief ? 1 : 0);
    st.execute();
    const std::int64_t id = st.int64(0);
    t.commit();
    return id;
}

std::int64_t EditorDb::CountRows(const std::string &where)
{
    // The condition is appended verbatim, so it must start with "where". Because the query runs on
    // tr, it also counts rows the editor has not committed.
    fb::Statement st(*tr, "select count(*) from BD_HL " + where);
    st.execute();
    st.fetch();
    return st.int64(0);
}

void EditorDb::MakeEditor(EditorUser user)
{
    user.lpuId = s_lpuId;
    editor = std::make_unique<TCertificateEditor>(*tr, host, messages, std::move(user));
    editor->Activate();
    editor->OpenList();
}

EditorUser EditorDb::Doctor(std::int64_t staffId) const
{
    EditorUser u;
    u.userId = static_cast<int>(staffId);
    u.userRole = 2;
    u.userName = "doctor";
    u.mayEdit = true;
    u.mayOfferOwnDoctorData = true;
    return u;
}

} // namespace lx::test
