#pragma once
// A fresh certificate database with a current institution (registration
// number, phone, e-mail, OGRN) and helpers to store certificates, for the
// register file tests.

#include "certificates/certificate_repository.h"
#include "exchange/register_export.h"
#include "register_files.h"
#include "repository_fixture.h"
#include "test_support.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace lxtest {

class RegisterDb : public RepositoryTest
{
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        if (IsSkipped())
            return;
        fb::Statement st(*tr, "insert into KL_LPU (NOW_LPU, LPU_NAME, LPU_OGRN, LPU_ADDRESS, "
                              "REGNUM, PHONE, EMAIL) values (1, :N, :O, :A, :R, :P, :E)");
        st.setText("N", "ГБУЗ «Поликлиника № 1»");
        st.setText("O", kOgrn);
        st.setText("A", "г. Москва, ул. Ленина, 1");
        st.setText("R", "1234567890");
        st.setText("P", "+7 (495) 123-45-67");
        st.setText("E", "lpu@example.ru");
        st.execute();
        lpuId = std::stoi(scalar("select ID from KL_LPU"));
    }

    // Stores the certificate under a new ID; returns the ID.
    std::int64_t store(lx::CertificateRecord r)
    {
        const std::int64_t id = repo->NewId();
        r.setInt(lx::Col::ID, id);
        repo->Insert(r);
        return id;
    }

    lx::RegisterExportOptions exportOptions()
    {
        lx::RegisterExportOptions o;
        o.outputFolder = dir / "OUTPUT";
        o.lpuId = lpuId;
        o.author = "Петров П.П.";
        o.softwareVersion = "3.1.0.7";
        o.today = D(2014, 3, 5);
        o.commitRetaining = [this] { tr->commitRetaining(); };
        return o;
    }

    std::string batchOf(std::int64_t id)
    {
        return scalar("select coalesce(BATCHNO, '<null>') from BD_HL where ID = " +
                      std::to_string(id));
    }

    int lpuId = 0;
};

} // namespace lxtest
