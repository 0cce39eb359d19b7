// Writes the seed corpus of every fuzz target into the folder given (normally
// fuzz/corpus): small valid inputs of each reader, made by the program's own
// writers where it has them, so that fuzzing starts from the real shapes.
//   fuzz_make_corpus <fuzz/corpus> <source tree>
#include "certificates/certificate_record.h"
#include "encoding/encoding.h"
#include "exchange/register_xml.h"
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

fs::path g_out;

void seed(const std::string &target, const std::string &name, std::string_view data)
{
    fs::create_directories(g_out / target);
    lx::fuzz::writeFile(g_out / target / name, data);
}

std::string readText(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A zip archive of entries (name, data); with a password, the traditional
// zip encryption of update package archives.
std::string zipOf(const std::vector<std::pair<std::string, std::string>> &entries,
                  const char *password)
{
    const fs::path file = lx::fuzz::scratch() / "seed.zip";
    int err = 0;
    zip_t *z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    LX_FUZZ_CHECK(z != nullptr);
    for (const auto &[name, data] : entries) {
        zip_source_t *src = zip_source_buffer(z, data.data(), data.size(), 0);
        const zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
        LX_FUZZ_CHECK(idx >= 0);
        if (password)
            LX_FUZZ_CHECK(zip_file_set_encryption(z, static_cast<zip_uint64_t>(idx),
                                                  ZIP_EM_TRAD_PKWARE, password) == 0);
    }
    LX_FUZZ_CHECK(zip_close(z) == 0);
    return readText(file);
}

std::string receipt(const std::string &content)
{
    const auto &p = lx::fuzz::receiptParties();
    const fs::path in = lx::fuzz::scratch() / "content.bin";
    const fs::path out = lx::fuzz::scratch() / "receipt.p7e";
    lx::fuzz::writeFile(in, content);
    std::FILE *input = std::fopen(in.c_str(), "rb");
    std::FILE *output = nullptr;
    lx::gateway::SignEncryptJob job;
    job.input = input;
    job.inputSize = content.size();
    job.signer = p.fund.cert.x509();
    job.key = p.fund.key.get();
    job.recipient = p.institution.cert.x509();
    job.openOutput = [&] { return output = std::fopen(out.c_str(), "wb"); };
    lx::gateway::signAndEncrypt(job);
    std::fclose(input);
    std::fclose(output);
    return readText(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: fuzz_make_corpus CORPUS_FOLDER SOURCE_TREE\n";
        return 2;
    }
    g_out = argv[1];
    const fs::path src = argv[2];

    seed("registry_file", "settings.dat",
         "# settings\nkey \"Software\" \"VaskorRF\" \"LANERIX\"\n  sz \"BDAlias\" = \"Main base\"\n"
         "  dword \"LNLeft\" = -12\nkey 0 \"FORMS\"\n  sz \"Q\\x41\\n\" = \"\\\"x\\\"\"\nkey 2 "
         "\"Other\"\n");

    seed("sql_script", "v10_to_v11.sql", readText(src / "sql/certdb/v10_to_v11.sql"));
    seed("sql_script", "client_commands.sql",
         "SET SQL DIALECT 3;\nSET NAMES WIN1251;\nSET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN "
         "EXIT; END^\nSET TERM ; ^\n/* c */ COMMIT WORK;\n-- line\nINPUT 'part.sql';\n"
         "INSERT INTO T VALUES ('a;''b');\nROLLBACK;\nSELECT 1 FROM RDB$DATABASE");

    seed("mkb10_csv", "classes.csv",
         "ID;MKB_CODE;MKB_NAME;ID_PARENT;ACTUAL\n1;A00-B99;Некоторые инфекционные болезни;;1\n"
         "2;A00-A09;Кишечные инфекции;1;1\n3;A00.0;\"Холера, вызванная вибрионом\";2;1\n");
    seed("mkb10_csv", "cp1251_tab.csv",
         lx::enc::utf8ToCp1251("ID\tREC_CODE\tMKB_CODE\tMKB_NAME\tID_PARENT\r\n1\t01\tF00-F99\t"
                               "Психические расстройства\t\r\n2\t02\tF32\tДепрессия\t1\r\n"));

    seed("users_file", "updusers.txt",
         "SYSDBA=" + lx::upd::Base32Encode("masterkey") + "\nUPDATER=" +
             lx::upd::Base32Encode(lx::enc::utf8ToCp1251("пароль")) + "\nno equals sign\n");

    seed("alias_entry", "entry.txt", "[Основная база]=127.0.0.1:/var/db/BDLPU.FDB;comment");

    for (const char *name : {"lanerix_10_11.upd", "lanerix_11_12.upd"})
        seed("update_package", name, lx::enc::utf8ToCp1251(readText(src / "Update" / name)));
    seed("update_package", "sections.upd",
         lx::enc::utf8ToCp1251(
             "[HEADER]\nTASK=1\nGLOBAL=1\nCAPTION=\"Глобальное\"\n[OPERATION]\n"
             "NAME=Первая\n[VALIDATE PROCNAME=CHECK_IT]\nSELECT 1 FROM RDB$DATABASE;\n"
             "[EXECUTE AUTOCOMMIT=OFF IGNOREERRORS=ON USERNAME=UPDATER]\n"
             "CREATE TABLE T (A INTEGER);\n[ERROR]\nDELETE FROM T;\n[SUCCESS "
             "FILENAME=step.sql]\n"));

    seed("update_archive", "pack.zip",
         zipOf({{"lanerix_12_13.upd", "[HEADER]\nTASK=1\nBEGINVERSION=12\nENDVERSION=13\n"},
                {"sql/step.sql", "CREATE TABLE T (A INTEGER);\n"}},
               "tremok"));

    {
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

    seed("gateway_pages", "identifier.htm",
         "<html><body><span id=\"identifier\" class=\"id\">1234-5678-12345-12-1234567890</span>"
         "</body></html>");
    seed("gateway_pages", "error.htm",
         "<html><body><div id=\"error\">Файл не прошёл проверку</div></body></html>");
    seed("gateway_pages", "state.htm",
         lx::enc::utf8ToCp1251("<html><head><meta charset=\"windows-1251\"></head><body>"
                               "<a href=\"invoice?id=1\">Скачать квитанцию</a></body></html>"));

    seed("receipt_zip", "receipt.zip",
         zipOf({{"1234-5678-12345-12-1234567890.htm",
                 "<html><body>Квитанция: файл принят</body></html>"},
                {"1234-5678-12345-12-1234567890.p7m", "<?xml version=\"1.0\"?><F4/>"},
                {"report.xml", "<report/>"}},
               nullptr));

    seed("receipt_envelope", "receipt.p7e", receipt("<html>Файл принят</html>"));
    seed("receipt_signed", "signed.der",
         lx::testing::signedMessage("<html>Файл принят</html>", lx::fuzz::receiptParties().fund,
                                    std::nullopt));
    return 0;
}
