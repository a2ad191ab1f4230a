/*
 * Narrows a text Value to a byte string for SipPacket::read, and sends an overlong text and an
 * unreadable one to the same error exit.
 */
#include "kelvomod/uncertainty/fitting/PacketText.h"

#include "kelvomod/distributions/sip/SipPacket.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"

#include <string>

namespace kelvo {

bool readPacketText(FunctionCall& call, const Value& text, SipPacket& packet) {
  // The limit itself is refused: 32767 characters pass, 32768 do not.
  if (text.text.size() < kPacketTextLimit) {
    std::string bytes(text.text.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<char>(static_cast<unsigned char>(text.text[i] & 0xFF));
    if (packet.read(bytes)) return true;
  }
  call.recordErrorAtSymbol(kErrorInvalidSipPacket);
  call.error(errorvalue::value);
  return false;
}

}  // namespace kelvo
