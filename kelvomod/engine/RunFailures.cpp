/*
 * Runs a piece of work and, if it throws, stores a status code and message on the engine and
 * returns a serialized status document in place of the work's text. Exception messages are decoded
 * from UTF-8, with a null message read as empty.
 */
#include "kelvomod/engine/RunFailures.h"

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/StatusDocument.h"
#include "kelvomod/runtime/Utf8Text.h"

#include <cpprest/json.h>

#include <exception>
#include <string_view>

namespace Vexaro::Kelvo {
namespace {

std::wstring jsonFailureMessage(const char* what) {
  std::string_view text(what ? what : "");
  const std::size_t syntax = text.find("Syntax error");
  if (syntax != std::string_view::npos) text.remove_prefix(syntax);
  return L"Failed to parse parameters: " + kelvo::fromUtf8(text);
}

}  // namespace

std::wstring messageText(const char* what) { return kelvo::fromUtf8(what ? what : ""); }

std::wstring runWithFailureHandlers(ModelDescription& engine, RunMode mode,
                                    const std::function<std::wstring()>& work) {
  // The handlers must run from specific to general: Terminated is itself a Vexaro::Exception and
  // json_exception a std::exception, so a general handler placed earlier would swallow their
  // codes.
  try {
    return work();
  } catch (const Terminated& e) {
    engine.statusCode = StatusTerminated;
    engine.statusMessage = messageText(e.what());
  } catch (const Vexaro::Exception& e) {
    engine.statusCode = StatusException;
    engine.statusMessage = messageText(e.what());
  } catch (const web::json::json_exception& e) {
    engine.statusCode = StatusJsonError;
    engine.statusMessage = jsonFailureMessage(e.what());
  } catch (const std::exception& e) {
    engine.statusCode = StatusException;
    engine.statusMessage = messageText(e.what());
  } catch (...) {
    engine.statusCode = StatusUnknown;
    engine.statusMessage = messageText(UnknownFailure().what());
  }
  return serializeDocument(makeStatusDocument(engine, mode));
}

}  // namespace Vexaro::Kelvo
