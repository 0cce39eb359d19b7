// Writes the seed corpus of every fuzz target into the folder given (normally
// fuzz/corpus): small valid inputs of each reader, made by the program's own
// writers where it has them, so that fuzzing starts from the real shapes.
//   fuzz_make_corpus <fuzz/corpus> <source tree>
#include "bench/kladr/kladr_dbf_writer.h"
#include "certificates/certificate_record.h"
#include "certificates/report/report_template.h"
#include "encoding/encoding.h"
#include "exchange/register_xml.h"
#include "exchange/soap_contract.h"
#include "exchange/soap_request.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/receipt_parties.h"
#include "tests/certificates/test_support.h"
#include "updater/users_file.h"

#include <openssl/x509.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The corpus root, set once in main before the first seed; each target gets its own subfolder
// under it.
fs::path g_out;

// target names the subfolder and name the file; writeFile aborts the run if the write fails.
void seed(const std::string &target, const std::string &name, std::string_view data)
{
    fs::create_directories(g_out / target);
    lx::fuzz::writeFile(g_out / target / name, data);
}

std::string readText(const fs::path &file)
{
    // Reads the file as raw bytes. A file that cannot be opened yields an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A zip archive of entries (name, data); with a password, the traditional
// zip encryption of update package archives.
std::string zipOf(const std::vector<std::pair<std::string, std::string>> &entries,
                  const char *password)
{
    // Every call reuses this scratch path; ZIP_TRUNCATE starts it empty, and the finished archive
    // is read back as bytes.
    const fs::path file = lx::fuzz::scratch() / "seed.zip";
    int err = 0;
    zip_t *z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    LX_FUZZ_CHECK(z != nullptr);
    for (const auto &[name, data] : entries) {
        // With freep 0, libzip does not free the buffer and reads it only at zip_close, so the
        // entries' strings must live until then, which they do through the const reference.
        zip_source_t *src = zip_source_buffer(z, data.data(), data.size(), 0);
        const zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
        LX_FUZZ_CHECK(idx >= 0);
        // Encryption is set per entry through the index returned by zip_file_add.
        if (password)
            LX_FUZZ_CHECK(zip_file_set_encryption(z, static_cast<zip_uint64_t>(idx),
                                                  ZIP_EM_TRAD_PKWARE, password) == 0);
    }
    // zip_close writes the archive; a failure aborts.
    LX_FUZZ_CHECK(zip_close(z) == 0);
    return readText(file);
}

std::string receipt(const std::string &content)
{
    const auto &p = lx::fuzz::receiptParties();
    const fs::path in = lx::fuzz::scratch() / "content.bin";
    const fs::path out = lx::fuzz::scratch() / "receipt.p7e";
    // The content goes through a file because the job reads a FILE*.
    lx::fuzz::writeFile(in, content);
    std::FILE *input = std::fopen(in.c_str(), "rb");
    std::FILE *output = nullptr;
    lx::gateway::SignEncryptJob job;
    job.input = input;
    job.inputSize = content.size();
    job.signer = p.fund.cert.x509();
    job.key = p.fund.key.get();
    job.recipient = p.institution.cert.x509();
    // The output file opens only when signAndEncrypt asks for it; the lambda keeps the handle in
    // output so it can be closed below.
    job.openOutput = [&] { return output = std::fopen(out.c_str(), "wb"); };
    lx::gateway::signAndEncrypt(job);
    std::fclose(input);
    std::fclose(output);
    // The signed and encrypted result, read back as the seed bytes.
    return readText(out);
}

// The three KLADR files of a small classifier (one region record deleted,
// one set in Windows-1251), as the distribution ships them.
void kladrSeeds()
{
    using lx::bench::KladrFile;
    // All four tables are built in the shared scratch folder and copied into the corpus at the
    // end.
    const fs::path dir = lx::fuzz::scratch();
    {
        // The writer lives in its own block, so it is destroyed before its file is read below.
        lx::bench::TKladrDbfWriter w(dir / "KLADR.DBF", KladrFile::Regions);
        w.SetDate(2025, 3, 17);
        w.Add({"5000000000000", "Московская", "обл", "", ""});
        w.Add({"5000100000000", "Балашихинский", "р-н", "143900", "5001"});
        w.Add({"5000100200051", "Старое", "д", "", ""});
        // Leaves a deleted record among live ones for the reader to skip.
        w.DeleteLast();
        w.Add({"5000100200000", "Никольское", "д", "143910", ""});
    }
    lx::bench::WriteKladrDbf(dir / "STREET.DBF", KladrFile::Streets,
                             {{"50001002000000100", "Лесная", "ул", "142452", ""},
                              {"50001002000000251", "Бывшая", "ул", "", ""}});
    lx::bench::WriteKladrDbf(dir / "DOMA.DBF", KladrFile::Houses,
                             {{"5000100200000010002", "1,3,5", "ДОМ", "142455", "5031"},
                              {"5000100200000030007", "Ч(2-30)", "ДОМ", "", ""}});
    // The same region layout, written in the other code page the reader accepts.
    lx::bench::WriteKladrDbf(dir / "KLADRW.DBF", KladrFile::Regions,
                             {{"7700000000000", "Москва", "г", "", "7700"}},
                             lx::bench::DbfCodePage::Cp1251);
    // All four tables go to the one kladr_table target, so it starts from each file layout.
    for (const char *name : {"KLADR.DBF", "STREET.DBF", "DOMA.DBF", "KLADRW.DBF"})
        seed("kladr_table", name, readText(dir / name));
}

// A template with every kind of band and object and every attribute set.
std::string fullTemplate()
{
    using namespace lx::report;
    // Fills every field so that each attribute is written out and read back.
    ReportTemplate t;
    t.title = QStringLiteral("Проверка");
    t.page.orientation = Orientation::Landscape;
    t.page.leftMm = 12.5;
    t.dataSets.push_back({QStringLiteral("ds"),
                          QStringLiteral("select * from BD_HL where ID = :ID"),
                          {{QStringLiteral("ID"), ParamType::Integer, QStringLiteral("Номер")},
                           {QStringLiteral("D"), ParamType::Date, {}}}});
    // A data set with no query and no parameters, beside the full one.
    t.dataSets.push_back({QStringLiteral("frxqryHL"), {}, {}});
    // This walks the enum values from 0 up to PageFooter, and objects from 0 up to Barcode, so
    // every band kind holds one object of each kind.
    for (int k = 0; k <= static_cast<int>(BandKind::PageFooter); ++k) {
        Band b;
        b.kind = static_cast<BandKind>(k);
        b.name = QStringLiteral("Band%1").arg(k);
        b.dataSet = QStringLiteral("ds");
        b.groupExpression = QStringLiteral("[ds.\"CAUSE\"]");
        for (int o = 0; o <= static_cast<int>(ObjectKind::Barcode); ++o) {
            ReportObject obj;
            obj.kind = static_cast<ObjectKind>(o);
            obj.name = QStringLiteral("Object%1_%2").arg(k).arg(o);
            obj.rectMm = QRectF(1.5, 0, 40, 5);
            obj.text = QStringLiteral("Фамилия: [ds.\"SURNAME\"] & <[DATE|date:dd.MM.yyyy]>");
            obj.format = QStringLiteral("map:0=М;1=Ж");
            obj.hAlign = HAlign::Right;
            obj.vAlign = VAlign::Bottom;
            obj.wordWrap = true;
            obj.cellWidthMm = 4.5;
            obj.font = {QStringLiteral("Liberation Serif"), 11, true, true};
            obj.frame = {true, true, false, true, 0.5};
            // Only image objects get image bytes: a PNG signature alone, with no pixel data.
            if (obj.kind == ObjectKind::Image)
                obj.image = QByteArray("\x89PNG\r\n\x1a\n", 8);
            b.objects.push_back(obj);
        }
        t.bands.push_back(b);
    }
    // Written by the same templateXml that the report_template target uses for its round trip.
    return lx::report::templateXml(t).toStdString();
}

// The service's answers: a new number, a refusal, an update, a fault.
void soapSeeds()
{
    const std::string ns = "xmlns:ns2=\"http://ln.vaskor-rf.example/\"";
    // Wraps a body in a SOAP envelope with the contract's envelope namespace.
    const auto envelope = [](const std::string &body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><S:Envelope xmlns:S=\"" +
               std::string(lx::soap::kSoapEnvelopeNs) + "\"><S:Body>" + body +
               "</S:Body></S:Envelope>";
    };
    lx::soap::message_ m;
    m.SURNAME = "ИВАНОВА";
    // The ampersand and angle brackets make the escaping of WriteFields part of the seed.
    m.NAME_ = "Анна & <Мария>";
    m.LN_CODE = "910000000001";
    m.BIRTHDAY =
        lx::soap::Date{std::chrono::year{1980}, std::chrono::month{5}, std::chrono::day{4}};
    m.GENDER = lx::soap::genderCode::G02;
    m.REASON1 = lx::soap::reasonCode::R01;
    m.TREAT1_DT1 = m.BIRTHDAY;
    m.LN_STATUS = lx::soap::lnStatus::OPEN;
    lx::soap::signBlock sign;
    sign.base64cert = "TUlJQg==";
    sign.codeType = 1;
    lx::soap::request r;
    r.sblocks = {sign};
    r.software = "Lanerix";
    r.message = lx::soap::message_2{m};
    // The same serialized return serves both the create and the update answer.
    const std::string ret = "<ns2:return>" + lx::soap::WriteFields(r, "ns2:") + "</ns2:return>";
    seed("soap_answer", "created.xml",
         envelope("<ns2:createLnResponse " + ns + ">" + ret + "</ns2:createLnResponse>"));
    seed("soap_answer", "updated.xml",
         envelope("<ns2:updateLnResponse " + ns + ">" + ret + "</ns2:updateLnResponse>"));
    lx::soap::error e;
    e.errorCode = 1042;
    e.errorMessage = "Неверный СНИЛС & дата";
    // A refusal: an error block from WriteFields plus a messageEx text inside the return element.
    seed("soap_answer", "refused.xml",
         envelope("<ns2:closeLnResponse " + ns + "><ns2:return><ns2:error>" +
                  lx::soap::WriteFields(e, "ns2:") +
                  "</ns2:error><ns2:messageEx>подробности</ns2:messageEx></ns2:return>"
                  "</ns2:closeLnResponse>"));
    // A fault has no return element at all.
    seed("soap_answer", "fault.xml",
         envelope("<S:Fault><faultcode>S:Server</faultcode><faultstring>Internal "
                  "error</faultstring></S:Fault>"));
}

} // namespace

int main(int argc, char **argv)
{
    // Exactly two arguments are needed; anything else prints the usage and exits with 2.
    if (argc != 3) {
        std::cerr << "usage: fuzz_make_corpus CORPUS_FOLDER SOURCE_TREE\n";
        return 2;
    }
    g_out = argv[1];
    const fs::path src = argv[2];

    // Hand-written registry text with a comment, key lines, quoted escapes and a negative dword.
    seed("registry_file", "settings.dat",
         "# settings\nkey \"Software\" \"VaskorRF\" \"LANERIX\"\n  sz \"BDAlias\" = \"Main base\"\n"
         "  dword \"LNLeft\" = -12\nkey 0 \"FORMS\"\n  sz \"Q\\x41\\n\" = \"\\\"x\\\"\"\nkey 2 "
         "\"Other\"\n");

    // A real script read from the given source tree, so the second argument must point at it.
    seed("sql_script", "v10_to_v11.sql", readText(src / "sql/certdb/v10_to_v11.sql"));
    // SET TERM changes the terminator so that the procedure body ends at '^'; it also contains an
    // INPUT include and a doubled quote inside a string literal.
    seed("sql_script", "client_commands.sql",
         "SET SQL DIALECT 3;\nSET NAMES WIN1251;\nSET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN "
         "EXIT; END^\nSET TERM ; ^\n/* c */ COMMIT WORK;\n-- line\nINPUT 'part.sql';\n"
         "INSERT INTO T VALUES ('a;''b');\nROLLBACK;\nSELECT 1 FROM RDB$DATABASE");

    // A semicolon-separated UTF-8 file with a quoted field holding a comma, and a tab-separated
    // Windows-1251 file with CR LF line ends.
    seed("mkb10_csv", "classes.csv",
         "ID;MKB_CODE;MKB_NAME;ID_PARENT;ACTUAL\n1;A00-B99;Некоторые инфекционные болезни;;1\n"
         "2;A00-A09;Кишечные инфекции;1;1\n3;A00.0;\"Холера, вызванная вибрионом\";2;1\n");
    seed("mkb10_csv", "cp1251_tab.csv",
         lx::enc::utf8ToCp1251("ID\tREC_CODE\tMKB_CODE\tMKB_NAME\tID_PARENT\r\n1\t01\tF00-F99\t"
                               "Психические расстройства\t\r\n2\t02\tF32\tДепрессия\t1\r\n"));

    // Values are Base32, one from Windows-1251 text, and the last line has no '=' at all.
    seed("users_file", "updusers.txt",
         "SYSDBA=" + lx::upd::Base32Encode("masterkey") + "\nUPDATER=" +
             lx::upd::Base32Encode(lx::enc::utf8ToCp1251("пароль")) + "\nno equals sign\n");

    // Text follows the location after ';'.
    seed("alias_entry", "entry.txt", "[Основная база]=127.0.0.1:/var/db/BDLPU.FDB;comment");

    // Packages from the source tree, converted to Windows-1251 as they are read.
    for (const char *name : {"lanerix_10_11.upd", "lanerix_11_12.upd"})
        seed("update_package", name, lx::enc::utf8ToCp1251(readText(src / "Update" / name)));
    // Section headers with attributes: validate, execute, error and success.
    seed("update_package", "sections.upd",
         lx::enc::utf8ToCp1251(
             "[HEADER]\nTASK=1\nGLOBAL=1\nCAPTION=\"Глобальное\"\n[OPERATION]\n"
             "NAME=Первая\n[VALIDATE PROCNAME=CHECK_IT]\nSELECT 1 FROM RDB$DATABASE;\n"
             "[EXECUTE AUTOCOMMIT=OFF IGNOREERRORS=ON USERNAME=UPDATER]\n"
             "CREATE TABLE T (A INTEGER);\n[ERROR]\nDELETE FROM T;\n[SUCCESS "
             "FILENAME=step.sql]\n"));

    // The only seed made with a password, which zipOf applies with the traditional zip encryption.
    seed("update_archive", "pack.zip",
         zipOf({{"lanerix_12_13.upd", "[HEADER]\nTASK=1\nBEGINVERSION=12\nENDVERSION=13\n"},
                {"sql/step.sql", "CREATE TABLE T (A INTEGER);\n"}},
               "tremok"));

    {
        // A complete register file: head, one row of a test certificate and tail, from the
        // program's writers.
        lx::CertificateRecord record = lxtest::SoundCertificate();
        lx::RegisterHeader header;
        header.softwareVersion = "2.0.4.21";
        header.author = "Петров П.П.";
        header.phone = "+7 (495) 000-00-00";
        header.email = "lpu@example.org";
        header.lpuOgrn = "1027700132195";
        seed("register_import", "register.xml",
             lx::RegisterFileHead(header) + lx::RegisterRowBlock(record) + lx::RegisterFileTail());
    }

    // The three page shapes: an identifier, an error and a Windows-1251 state page.
    seed("gateway_pages", "identifier.htm",
         "<html><body><span id=\"identifier\" class=\"id\">1234-5678-12345-12-1234567890</span>"
         "</body></html>");
    seed("gateway_pages", "error.htm",
         "<html><body><div id=\"error\">Файл не прошёл проверку</div></body></html>");
    seed("gateway_pages", "state.htm",
         lx::enc::utf8ToCp1251("<html><head><meta charset=\"windows-1251\"></head><body>"
                               "<a href=\"invoice?id=1\">Скачать квитанцию</a></body></html>"));

    // The entry names share the identifier used as the archive name by the receipt_zip target; no
    // password.
    seed("receipt_zip", "receipt.zip",
         zipOf({{"1234-5678-12345-12-1234567890.htm",
                 "<html><body>Квитанция: файл принят</body></html>"},
                {"1234-5678-12345-12-1234567890.p7m", "<?xml version=\"1.0\"?><F4/>"},
                {"report.xml", "<report/>"}},
               nullptr));

    // An enveloped receipt from the fund to the institution, made by receipt() above.
    seed("receipt_envelope", "receipt.p7e", receipt("<html>Файл принят</html>"));
    // The signed plain text that the receipt_signed target encrypts itself.
    seed("receipt_signed", "signed.der",
         lx::testing::signedMessage("<html>Файл принят</html>", lx::fuzz::receiptParties().fund,
                                    std::nullopt));

    kladrSeeds();
    // Real templates from the source tree, plus the full one built in code.
    for (const char *name : {"LN.fr3", "ClosedLN.fr3", "Form16BH.fr3"})
        seed("report_template", name, readText(src / "certificates/report/templates" / name));
    seed("report_template", "full.fr3", fullTemplate());
    soapSeeds();
    return 0;
}
