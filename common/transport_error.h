#pragma once
// The network library's failures as a person reads them: a Russian sentence
// saying what went wrong, then the library's own text for whoever fixes it.

#include <string>

namespace lx {

// `code` is the network library's result code (CURLcode); `technical` its text
// (error buffer or the library's description). Returns "<sentence> (<technical>)".
std::string TransportErrorText(int code, const std::string &technical);

} // namespace lx
