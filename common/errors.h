#pragma once
// A check that must stop an operation throws lx::Error with the user's text
// (UTF-8); the program's default handler shows it and the operation is abandoned.

#include <stdexcept>
#include <string>

namespace lx {

class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace lx
