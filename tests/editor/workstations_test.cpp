// Two workstations on one certificate database, each with its own connection,
// transaction and editor, as two programs in a clinic: a save never writes
// over what the other saved first, a deleted certificate is told, and the
// register stamp survives an editor's save. On the embedded engine and, with
// LANERIX_TEST_SERVER set, on the 127.0.0.1 server.
#include "editor_fixture.h"

#include "certificates/certificate_editor.h"
#include "certificates/certificate_repository.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using lx::Col;
using lx::ECertificateConflict;
using lx::test::DbTarget;

// One program on the shared database: its connection, its session-like
// transaction and its editor with the list open.
struct Workstation
{
    Workstation(const fb::ConnectParams &params, const std::string &user)
    {
        db.attach(params);
        tr = std::make_unique<fb::Transaction>(db);
        tr->start();
        host.tr = tr.get();
        lx::EditorUser u;
        u.userName = user;
        u.lpuId = 5;
        editor = std::make_unique<lx::TCertificateEditor>(*tr, host, messages, u);
        editor->Activate();
        editor->OpenList();
    }
    ~Workstation()
    {
        editor.reset();
        tr.reset();
        db.detach();
    }
    // Opens the certificate on the list's first row for editing.
    void EditFirst()
    {
        editor->SetCurrent(0);
        editor->Edit();
        ASSERT_EQ(editor->State(), lx::EditorState::Edit);
    }

    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;
    lx::test::RecordingHost host;
    lx::RecordingMessages messages;
    std::unique_ptr<lx::TCertificateEditor> editor;
};

class TwoWorkstations : public ::testing::TestWithParam<DbTarget>
{
protected:
    // One database per engine for the suite; each test empties it.
    static fb::ConnectParams DatabaseFor(const DbTarget &target)
    {
        static std::map<std::string, fb::ConnectParams> made;
        static lx::test::TempDir dir;
        auto it = made.find(target.name());
        if (it == made.end()) {
            fb::ConnectParams p =
                lx::test::makeCertificateDb(target, dir / (target.name() + ".fdb"));
            fb::Database db;
            db.attach(p);
            fb::Transaction t(db);
            t.start();
            fb::executeImmediate(t, "insert into KL_LPU (ID, NOW_LPU, LPU_NAME, LPU_OGRN) "
                                    "values (5, 1, 'ГБУЗ Поликлиника №3', '1027700132195')");
            t.commit();
            it = made.emplace(target.name(), p).first;
        }
        return it->second;
    }

    void SetUp() override
    {
        if (!GetParam().server.empty() && lx::test::testServer().empty())
            GTEST_SKIP() << "no test server (LANERIX_TEST_SERVER)";
        params = DatabaseFor(GetParam());
        {
            fb::Database db;
            db.attach(params);
            fb::Transaction t(db);
            t.start();
            fb::executeImmediate(t, "delete from BD_HL");
            lx::CertificateRepository repo(t);
            lx::CertificateRecord r = lx::test::CleanCertificate(lx::test::ValidLnNumber(4242));
            r.setText(Col::SURNAME, "Иванова");
            r.setText(Col::EMPLOYER, "ООО Ромашка");
            id = repo.NewId();
            r.setInt(Col::ID, id);
            repo.Insert(r);
            t.commit();
        }
        a = std::make_unique<Workstation>(params, "Регистратор А");
        b = std::make_unique<Workstation>(params, "Регистратор Б");
    }

    void TearDown() override
    {
        a.reset();
        b.reset();
    }

    // The stored certificate, read by a third connection.
    lx::CertificateRecord Stored()
    {
        fb::Database db;
        db.attach(params);
        fb::Transaction t(db);
        t.start();
        lx::CertificateRepository repo(t);
        auto r = repo.Refresh(id);
        EXPECT_TRUE(r.has_value()) << "the certificate is gone";
        return r.value_or(lx::CertificateRecord{});
    }

    fb::ConnectParams params;
    std::int64_t id = 0;
    std::unique_ptr<Workstation> a, b;
};

// A and B open the same certificate. A changes the surname and saves; B's
// save of another field is refused with the Russian message, writes nothing,
// and keeps B's typed value in the form. Taking the stored certificate with
// B's change put over it, B saves both.
TEST_P(TwoWorkstations, TheSecondSaveIsRefusedAndKeepsWhatWasTyped)
{
    a->EditFirst();
    b->EditFirst();
    a->editor->SetText(Col::SURNAME, "Петрова");
    ASSERT_TRUE(a->editor->Post());
    b->editor->SetText(Col::EMPLOYER, "ООО Василёк");

    try {
        b->editor->Post();
        ADD_FAILURE() << "B's save went through";
    } catch (const ECertificateConflict &e) {
        EXPECT_EQ(e.kind(), ECertificateConflict::Kind::Changed);
        EXPECT_EQ(std::string(e.what()).rfind("ЛН изменён на другом рабочем месте (пользователь "
                                              "Регистратор А, ",
                                              0),
                  0u)
            << e.what();
    }
    EXPECT_EQ(b->editor->State(), lx::EditorState::Edit);
    EXPECT_EQ(b->editor->Record().text(Col::EMPLOYER), "ООО Василёк");
    EXPECT_EQ(b->editor->Record().text(Col::SURNAME), "Иванова") << "B's form is as B left it";
    EXPECT_EQ(Stored().text(Col::SURNAME), "Петрова");
    EXPECT_EQ(Stored().text(Col::EMPLOYER), "ООО Ромашка");

    b->editor->RebaseOnStored();
    EXPECT_EQ(b->editor->Record().text(Col::SURNAME), "Петрова");
    EXPECT_EQ(b->editor->Record().text(Col::EMPLOYER), "ООО Василёк");
    ASSERT_TRUE(b->editor->Post());
    EXPECT_EQ(Stored().text(Col::SURNAME), "Петрова");
    EXPECT_EQ(Stored().text(Col::EMPLOYER), "ООО Василёк");
    EXPECT_EQ(Stored().text(Col::MODIFY_USER), "Регистратор Б");
}

// B has the certificate open while A's register export stamps it. B's save
// does not write BATCHNO back to empty: it is refused first, and the save
// after taking the stored certificate keeps the stamp.
TEST_P(TwoWorkstations, TheRegisterStampSurvivesAnEditorSave)
{
    b->EditFirst();
    b->editor->SetText(Col::NAME, "Мария");
    a->editor->Repository().StampRegister("L_1234567890_2026_12_14_01", {id});
    a->tr->commitRetaining();

    EXPECT_THROW(b->editor->Post(), ECertificateConflict);
    EXPECT_EQ(Stored().text(Col::BATCHNO), "L_1234567890_2026_12_14_01");
    b->editor->RebaseOnStored();
    ASSERT_TRUE(b->editor->Post());
    EXPECT_EQ(Stored().text(Col::NAME), "Мария");
    EXPECT_EQ(Stored().text(Col::BATCHNO), "L_1234567890_2026_12_14_01");
}

// A deletes the certificate B is editing: B's save says so, writes nothing
// (no row comes back) and keeps B's typed data.
TEST_P(TwoWorkstations, ASaveOfACertificateDeletedElsewhereSaysSo)
{
    b->EditFirst();
    b->editor->SetText(Col::SURNAME, "Сидорова");
    a->editor->Repository().Delete(id);
    a->tr->commitRetaining();

    try {
        b->editor->Post();
        ADD_FAILURE() << "B's save went through";
    } catch (const ECertificateConflict &e) {
        EXPECT_EQ(e.kind(), ECertificateConflict::Kind::Deleted);
        EXPECT_EQ(std::string(e.what()).rfind("ЛН удалён на другом рабочем месте", 0), 0u)
            << e.what();
    }
    EXPECT_EQ(b->editor->State(), lx::EditorState::Edit);
    EXPECT_EQ(b->editor->Record().text(Col::SURNAME), "Сидорова");
    fb::Statement count(*b->tr, "select count(*) from BD_HL");
    count.execute();
    ASSERT_TRUE(count.fetch());
    EXPECT_EQ(count.int64(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoWorkstations,
                         ::testing::Values(DbTarget{""}, DbTarget{"127.0.0.1"}),
                         [](const auto &info) { return info.param.name(); });

} // namespace
