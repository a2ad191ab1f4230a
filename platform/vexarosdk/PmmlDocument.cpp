#include "platform/vexarosdk/PmmlDocument.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cstring>
#include <memory>

namespace Vexaro {
namespace {

struct XmlDocumentFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocumentFree>;

const xmlChar* xmlText(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

xmlNode* addPmmlChild(xmlNode* parent, const char* name) { return xmlNewChild(parent, nullptr, xmlText(name), nullptr); }

void setPmmlAttribute(xmlNode* node, const char* name, const std::string& value) {
  xmlNewProp(node, xmlText(name), xmlText(value.c_str()));
}

std::string pmmlNumber(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

XmlDocument parsedPmml(const WString& text) {
  const std::string bytes = toUtf8(text);
  xmlDoc* document = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  return XmlDocument(document);
}

bool isPmmlElement(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string pmmlAttribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, xmlText(name));
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

WString widePmmlText(const std::string& utf8) {
  std::wstring text;
  decodeUtf8(utf8, text);
  return WString(std::move(text));
}

double pmmlAttributeNumber(const xmlNode* node, const char* name) {
  const std::string text = pmmlAttribute(node, name);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throwBadModelInput(std::string("The PMML attribute \"") + name + "\" is not a number.");
  }
  return value;
}

const xmlNode* firstPmmlModel(const xmlDoc* document) {
  const xmlNode* root = xmlDocGetRootElement(document);
  if (!isPmmlElement(root, "PMML")) return nullptr;
  for (const xmlNode* child = root->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && std::strstr(reinterpret_cast<const char*>(child->name), "Model")) {
      return child;
    }
  }
  return nullptr;
}

}  // namespace

WString linearPmml(const WString& functionName, const WString& modelName, const StringVector& colNames,
                   double intercept, const std::vector<double>& slopes) {
  XmlDocument document(xmlNewDoc(xmlText("1.0")));
  xmlNode* root = xmlNewNode(nullptr, xmlText("PMML"));
  xmlDocSetRootElement(document.get(), root);
  xmlNewNs(root, xmlText("http://www.dmg.org/PMML-4_4"), nullptr);
  setPmmlAttribute(root, "version", "4.4");
  xmlNode* dictionary = addPmmlChild(root, "DataDictionary");
  setPmmlAttribute(dictionary, "numberOfFields", std::to_string(colNames.size() + 1));
  for (const WString& name : colNames) {
    xmlNode* field = addPmmlChild(dictionary, "DataField");
    setPmmlAttribute(field, "name", toUtf8(name));
    setPmmlAttribute(field, "optype", "continuous");
    setPmmlAttribute(field, "dataType", "double");
  }
  xmlNode* targetField = addPmmlChild(dictionary, "DataField");
  setPmmlAttribute(targetField, "name", "predictions");
  setPmmlAttribute(targetField, "optype", "continuous");
  setPmmlAttribute(targetField, "dataType", "double");

  xmlNode* model = addPmmlChild(root, "RegressionModel");
  setPmmlAttribute(model, "modelName", toUtf8(modelName));
  setPmmlAttribute(model, "functionName", toUtf8(functionName));
  xmlNode* schema = addPmmlChild(model, "MiningSchema");
  for (const WString& name : colNames) setPmmlAttribute(addPmmlChild(schema, "MiningField"), "name", toUtf8(name));
  xmlNode* target = addPmmlChild(schema, "MiningField");
  setPmmlAttribute(target, "name", "predictions");
  setPmmlAttribute(target, "usageType", "target");
  xmlNode* table = addPmmlChild(model, "RegressionTable");
  setPmmlAttribute(table, "intercept", pmmlNumber(intercept));
  for (std::size_t col = 0; col < colNames.size(); ++col) {
    xmlNode* predictor = addPmmlChild(table, "NumericPredictor");
    setPmmlAttribute(predictor, "name", toUtf8(colNames[col]));
    setPmmlAttribute(predictor, "coefficient", pmmlNumber(slopes[col]));
  }
  xmlChar* buffer = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(document.get(), &buffer, &size, "UTF-8", 1);
  const std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
  xmlFree(buffer);
  return widePmmlText(bytes);
}

PmmlRegression readRegressionPmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = document ? firstPmmlModel(document.get()) : nullptr;
  if (!isPmmlElement(model, "RegressionModel")) throwBadModelInput("The PMML document holds no regression model.");
  PmmlRegression regression;
  regression.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  regression.functionName = widePmmlText(pmmlAttribute(model, "functionName"));
  const xmlNode* table = model->children;
  while (table && !isPmmlElement(table, "RegressionTable")) table = table->next;
  if (!table) throwBadModelInput("The PMML regression model has no regression table.");
  regression.intercept = pmmlAttributeNumber(table, "intercept");
  for (const xmlNode* child = table->children; child; child = child->next) {
    if (!isPmmlElement(child, "NumericPredictor")) continue;
    if (!pmmlAttribute(child, "exponent").empty() && pmmlAttribute(child, "exponent") != "1") {
      throwBadModelInput("The PMML regression table holds a power of a predictor.");
    }
    regression.colNames.push_back(widePmmlText(pmmlAttribute(child, "name")));
    regression.slopes.push_back(pmmlAttributeNumber(child, "coefficient"));
  }
  return regression;
}

WString pmmlFunctionName(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = document ? firstPmmlModel(document.get()) : nullptr;
  return model ? widePmmlText(pmmlAttribute(model, "functionName")) : WString();
}

}  // namespace Vexaro
