// The interface document of a model: a model text or file goes through a
// reader of its own, a workbook through the optimisation engine; the
// document is checked by parsing it, its "invokeModel" optionally renamed.

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/ReusableModelInfo.h"
#include "dagkelvo/engine/WorkbookPath.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/model/CDAGQor.h"
#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CEnvironment.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/Utf8.h"
#include "kelvomod/runtime/Utf8Text.h"

#include <cpprest/json.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace DAG::Kelvo {

namespace {

constexpr std::int32_t kWorkbookLoadFormat = 4;
constexpr std::int32_t kInterfaceSaveFormat = 10;

// A new empty file of a unique name in the workbook's folder, readable by
// this user only; throws when none can be made.
std::string makeInterfaceFile(const std::wstring& book) {
  const std::size_t separator = book.find_last_of(L"/\\");
  std::string folder = separator == std::wstring::npos
                           ? std::string(".")
                           : Vexaro::toUtf8(book.substr(0, separator == 0 ? 1 : separator));
  if (folder.back() != '/') folder += '/';
  std::string name = folder + "tmpInterface-XXXXXX.json";
  const int fd = ::mkstemps(name.data(), 5);
  if (fd < 0) throw Exception("Unable to create the interface file of the workbook.");
  ::close(fd);
  return name;
}

// The document that the optimisation engine writes for a workbook.
std::wstring workbookInterface(const std::wstring& model, const std::wstring& storedError) {
  const std::string file = makeInterfaceFile(workbookPartOf(model));
  try {
    Corvane::DAG::CDAGProblem problem;
    problem.Load(model, kWorkbookLoadFormat, L"");
    auto& params = problem.get_ModelParams();
    const bool solverModel =
        params[L"OptModel"].get_Value() != 0 || params[L"SimModel"].get_Value() != 0;
    if (!solverModel && params[L"CalcModel"].get_Value() == 0) {
      ::unlink(file.c_str());
      throw InterfaceInvalidOrEmptyModel(Vexaro::toUtf8(storedError).c_str());
    }
    problem.Save(Vexaro::pathText(file), kInterfaceSaveFormat);
    std::wstring document = Vexaro::Util::readFile(Vexaro::pathText(file));
    ::unlink(file.c_str());
    return document;
  } catch (const Corvane::CSolverException& e) {
    ::unlink(file.c_str());
    throw Exception(Vexaro::toUtf8(e.get_Description()).c_str());
  } catch (...) {
    ::unlink(file.c_str());
    throw;
  }
}

// The invocation name in place of the reference's name; the document stays
// as it is when the member is missing or not a text.
void renameInvocation(web::json::value& document, const std::wstring& invocationName) {
  try {
    if (!document.is_object() || !document.has_field(U("invokeModel"))) return;
    const web::json::value& member = document.at(U("invokeModel"));
    if (!member.is_string()) return;
    ReusableModelInfo reference(kelvo::fromUtf8(member.as_string()));
    reference.iName = invocationName;
    document[U("invokeModel")] =
        web::json::value::string(Vexaro::toUtf8(reference.createInvokeModel()));
  } catch (const std::exception&) {
    // The document stays as parsed.
  }
}

}  // namespace

Vexaro::WString IModeler::generateInterface(const Vexaro::WString& model,
                                            Vexaro::Kelvo::ModelSourceType kind,
                                            const Vexaro::WString& invocationName) {
  web::json::keep_object_element_order(true);
  Corvane::CEnvironment environment;
  environment.set_AddExceptionSource(false);
  if (model.empty()) throw InterfaceInvalidOrEmptyModel("Invalid or empty model.");

  std::wstring text;
  if (kind == 1 && !workbookPartOf(model).empty()) {
    text = workbookInterface(model, errorMessage);
  } else {
    CDAGQor reader(*this);
    text = kind == 1 ? reader.generateInterface(Vexaro::pathBytes(model).c_str(), nullptr)
                     : reader.generateInterface(nullptr, model.c_str());
    if (text.empty()) throw InterfaceInvalidOrEmptyModel(Vexaro::toUtf8(errorMessage).c_str());
  }
  web::json::value document = web::json::value::parse(Vexaro::toUtf8(text));
  if (!invocationName.empty()) renameInvocation(document, invocationName);
  return kelvo::fromUtf8(document.serialize());
}

}  // namespace DAG::Kelvo
