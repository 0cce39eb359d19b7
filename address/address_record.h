#pragma once
// The caller's record that the structured address dialog reads and writes:
// named text fields, matched without regard to case. The institution book
// binds its data set through it; TAddressFields keeps the fields in memory.

#include <map>
#include <string>

namespace lx::address {

class IAddressRecord
{
public:
    virtual ~IAddressRecord() = default;
    virtual bool HasField(const std::string &name) const = 0;
    // "" for a missing or null field.
    virtual std::string Text(const std::string &name) const = 0;
    // Raises lx::Error when the record has no such field.
    virtual void SetText(const std::string &name, const std::string &value) = 0;
    // Puts a browsed record into edit state (nothing when it is edited already).
    virtual void Edit() = 0;
};

// A record of named fields in memory (the command-line tool, tests).
class TAddressFields : public IAddressRecord
{
public:
    TAddressFields() = default;
    // Declares the fields the record has, all empty.
    explicit TAddressFields(std::initializer_list<const char *> names);

    bool HasField(const std::string &name) const override;
    std::string Text(const std::string &name) const override;
    void SetText(const std::string &name, const std::string &value) override;
    void Edit() override { ++editCalls; }

    void AddField(const std::string &name, const std::string &value = {});
    int editCalls = 0;

private:
    std::map<std::string, std::string> m_fields; // upper-case name -> value
};

} // namespace lx::address
