#pragma once
// Reading the packet text that QorSIP and QorSample take: the text made
// 8-bit (the low byte of each character) and read into a packet.

#include <cstddef>

namespace kelvo {

class FunctionCall;
class SipPacket;
class Value;

// Packet texts of this many characters or more are refused before they
// are read.
inline constexpr std::size_t kPacketTextLimit = 32768;

// Reads the text Value into the packet; false when the text is too long or
// holds no packet, after recording error 65 at the symbol being evaluated
// and making #VALUE! the call's result.
bool readPacketText(FunctionCall& call, const Value& text, SipPacket& packet);

}  // namespace kelvo
