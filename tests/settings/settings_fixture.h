#pragma once
// Every test gets a registry file of its own in a fresh temporary folder,
// named through LANERIX_REGISTRY for the length of the test.

#include "registry/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace lx::test {

class RegistryFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/lanerix-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_file = m_dir / "registry.dat";
        ::setenv("LANERIX_REGISTRY", m_file.c_str(), 1);
    }

    void TearDown() override
    {
        ::unsetenv("LANERIX_REGISTRY");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    const std::filesystem::path &file() const { return m_file; }
    const std::filesystem::path &dir() const { return m_dir; }

    std::string fileText() const
    {
        std::ifstream in(m_file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    void writeFileText(const std::string &text) const
    {
        std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Writes text as the registry file and checks that it is refused: reading
    // fails naming the file (and what, when given), a change fails, and the
    // file stays exactly as it was.
    void expectRefused(const std::string &text, const std::string &what = {}) const
    {
        writeFileText(text);
        auto reg = reg::Registry::create(m_file);
        try {
            reg->keyExists("A");
            ADD_FAILURE() << "no error for a file that is not understood";
        } catch (const reg::RegistryError &e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(m_file.string()));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(what));
        }
        EXPECT_THROW(reg->openKey("B", true)->writeString("x", "y"), reg::RegistryError);
        // Compared as a flag: a failure must not print a file of megabytes.
        EXPECT_TRUE(fileText() == text)
            << "a file not understood must be left for the user to repair";
    }

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_file;
};

} // namespace lx::test
