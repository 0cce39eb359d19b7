#pragma once
// Every test gets a registry file of its own in a fresh temporary folder,
// named through LANERIX_REGISTRY for the length of the test.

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

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_file;
};

} // namespace lx::test
