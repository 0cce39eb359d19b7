#pragma once
// Sending a file to the fund in one call, as the register export and the
// command-line tool do: recognise its kind, sign and encrypt it with the
// remembered provider and references into the output file beside it, upload
// it and record it in the archive.

#include "gateway/gateway_transport.h"

#include <string>

namespace lx {
class IMessages;
}

namespace lx::gateway {

struct SendOutcome
{
    bool ok = false;
    std::string identifier; // the gateway's file identifier
    std::string message;    // the last status text (why it failed, or the success text)
};

struct SendOptions
{
    // Waits between polls and uploads (sleeps by default).
    TGatewayTransport::WaitFn wait;
    // Every status text, as it comes.
    TGatewayTransport::StatusFn status;
};

SendOutcome SendFile(const std::string &path, bool test, IMessages &messages,
                     const SendOptions &options = {});

// The provider remembered, else the first that offers the three GOST algorithms.
void fillDefaultProvider(GatewaySettings &settings);

} // namespace lx::gateway
