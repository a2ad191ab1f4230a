/*
 * Turns fitted models and column transformations into PMML 4.4 text and reads such text back into
 * plain structs, working on libxml2 trees. A writer usually starts from pmmlSkeleton or
 * supervisedPmmlSkeleton, hangs a model element under the root with addPmmlModel, fills it and
 * ends in serializedPmml. A reader calls parsedPmml, finds its element with pmmlModelElement or
 * pmmlDerivations and copies out values, so that nothing it returns points into the tree, which is
 * freed on return. Input that does not fit ends in throwBadModelInput. Ensembles and margin chains
 * carry their parts as complete PMML texts, which are grafted into one document or cut out of it
 * again. A writer and its reader share conventions such as numbering bases, signs and Extension
 * names, so change them as a pair.
 */
#include "platform/vexarosdk/PmmlDocument.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>

namespace Vexaro {
namespace {

// Lets a unique_ptr own a libxml2 document. Freeing the document frees each node linked into it,
// so the raw xmlNode pointers used below are borrowed and must not outlive their XmlDocument; an
// exception halfway through building or reading releases the tree as well.
struct XmlDocumentFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocumentFree>;

// libxml2 strings are unsigned char while the literals and std::string here are char; this cast
// changes the type and neither copies nor converts, so the pointer is good for just as long as the
// text behind it.
const xmlChar* xmlText(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// A null namespace makes libxml2 give the child its parent's namespace, so an element added below
// a parsed model joins that model's namespace. Content is left null because xmlNewChild expects
// text that is already escaped; element text goes through xmlNewTextChild instead, which escapes
// markup characters itself. The parent's tree owns the returned node.
xmlNode* addPmmlChild(xmlNode* parent, const char* name) {
  return xmlNewChild(parent, nullptr, xmlText(name), nullptr);
}

// Appends an attribute without looking for an existing one of that name, so it suits nodes where
// the attribute is still unset. To replace a value, use xmlSetProp, as discretizationPmml and
// renameNormalizedFields do.
void setPmmlAttribute(xmlNode* node, const char* name, const std::string& value) {
  xmlNewProp(node, xmlText(name), xmlText(value.c_str()));
}

std::string pmmlNumber(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// Answers null, rather than throwing, when the text is not well-formed XML. Callers either hand
// the result to pmmlModelElement or pmmlDerivations, which cope with null, or test it themselves.
// XML_PARSE_NONET keeps the parser from loading anything over the network, and the two other
// options stop libxml2 from printing its own messages.
XmlDocument parsedPmml(const WString& text) {
  const std::string bytes = toUtf8(text);
  XmlDocument document(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  // A document with a document type declaration is no model document.
  if (document && document->intSubset) document.reset();
  return document;
}

// Accepts a null node, so callers can test a search result directly. The node type is checked
// before the name because the children of an element also include text nodes such as the
// indentation between elements. The name is compared without its namespace.
bool isPmmlElement(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// An absent attribute and an empty one both come back as an empty string, which is how the readers
// test for optional attributes. xmlGetProp returns a fresh copy that belongs to the caller, hence
// the xmlFree after the text is taken over.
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

// Requires the whole attribute to be one number: an absent or empty attribute, leading blanks, a
// leading plus sign or trailing characters such as "3px" all throw. Optional attributes must
// therefore be tested for emptiness before calling this. The text "inf" or "nan" does parse, so
// callers that need a finite value check it themselves.
double pmmlAttributeNumber(const xmlNode* node, const char* name) {
  const std::string text = pmmlAttribute(node, name);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throwBadModelInput(std::string("The PMML attribute \"") + name + "\" is not a number.");
  }
  return value;
}

// Finds the model as the first element under the PMML root that is not one of the known non-model
// elements. Answers null when the root is not PMML or has only those elements, which is what a
// document of bare transformations looks like. The pointer belongs to the document.
const xmlNode* firstPmmlModel(const xmlDoc* document) {
  const xmlNode* root = xmlDocGetRootElement(document);
  if (!isPmmlElement(root, "PMML")) return nullptr;
  // Every other element under the root is a model ("NeuralNetwork" and
  // "Scorecard" among them, which are not named ...Model).
  static const char* const notModels[] = {"Header", "MiningBuildTask", "DataDictionary",
                                          "TransformationDictionary", "Extension"};
  for (const xmlNode* child = root->children; child; child = child->next) {
    // Indentation and comments are sibling nodes too and must not be taken for a model.
    if (child->type != XML_ELEMENT_NODE) continue;
    if (std::none_of(std::begin(notModels), std::end(notModels),
                     [&](const char* name) { return isPmmlElement(child, name); })) {
      return child;
    }
  }
  return nullptr;
}

// A document with the PMML root and a DataDictionary of the numeric
// columns and the target field (none without a target name).
XmlDocument pmmlSkeleton(const StringVector& colNames, const char* targetName,
                         const char* targetOptype, const char* targetType,
                         const char* colOptype = "continuous", const char* colType = "double") {
  // Order matters here: the DataDictionary becomes the root's first child and the target its last
  // DataField. supervisedPmmlSkeleton reaches the target through exactly those positions, and
  // discretizationPmml takes the root's first child to be the dictionary.
  XmlDocument document(xmlNewDoc(xmlText("1.0")));
  xmlNode* root = xmlNewNode(nullptr, xmlText("PMML"));
  // From here on the document owns the root and whatever is hung below it.
  xmlDocSetRootElement(document.get(), root);
  xmlNewNs(root, xmlText("http://www.dmg.org/PMML-4_4"), nullptr);
  setPmmlAttribute(root, "version", "4.4");
  xmlNode* dictionary = addPmmlChild(root, "DataDictionary");
  // The count includes the target when there is one: three columns with a target give 4, and
  // without a target 3.
  setPmmlAttribute(dictionary, "numberOfFields",
                   std::to_string(colNames.size() + (targetName ? 1 : 0)));
  const auto addField = [&](const std::string& name, const char* optype, const char* dataType) {
    xmlNode* field = addPmmlChild(dictionary, "DataField");
    setPmmlAttribute(field, "name", name);
    setPmmlAttribute(field, "optype", optype);
    setPmmlAttribute(field, "dataType", dataType);
  };
  for (const WString& name : colNames) addField(toUtf8(name), colOptype, colType);
  if (targetName) addField(targetName, targetOptype, targetType);
  return document;
}

// The skeleton of a model of the "predictions" target: a classification's
// target is categorical with the classes as its values.
XmlDocument supervisedPmmlSkeleton(const StringVector& colNames, const WString& functionName,
                                   const StringVector& classes,
                                   const char* colOptype = "continuous",
                                   const char* colType = "double") {
  const bool classification = functionName == L"classification";
  XmlDocument document =
      pmmlSkeleton(colNames, "predictions", classification ? "categorical" : "continuous",
                   classification ? "string" : "double", colOptype, colType);
  if (classification) {
    // The root's first child is the DataDictionary, and its last child is the target, since
    // pmmlSkeleton adds the target after the columns. The Value elements are written in the order
    // of the classes, and readTreePmml and readEnsemblePmml take their class order from them.
    xmlNode* target = xmlDocGetRootElement(document.get())->children->last;
    for (const WString& value : classes)
      setPmmlAttribute(addPmmlChild(target, "Value"), "value", toUtf8(value));
  }
  return document;
}

// A model element under the root with its MiningSchema over the columns
// and the target (none without a target name).
xmlNode* addPmmlModel(xmlDoc* document, const char* element, const WString& modelName,
                      const char* functionName, const StringVector& colNames,
                      const char* targetName) {
  // The MiningSchema is made first and so stays the model's first child until something is
  // inserted before it; timeSeriesPmml and textModelPmml pick it up as model->children. Callers
  // then append their own content after it.
  xmlNode* model = addPmmlChild(xmlDocGetRootElement(document), element);
  setPmmlAttribute(model, "modelName", toUtf8(modelName));
  setPmmlAttribute(model, "functionName", functionName);
  xmlNode* schema = addPmmlChild(model, "MiningSchema");
  for (const WString& name : colNames)
    setPmmlAttribute(addPmmlChild(schema, "MiningField"), "name", toUtf8(name));
  if (targetName) {
    xmlNode* target = addPmmlChild(schema, "MiningField");
    setPmmlAttribute(target, "name", targetName);
    // Marks the field as the one predicted. The columns get no usageType, which readPmmlSummary
    // takes as an active input.
    setPmmlAttribute(target, "usageType", "target");
  }
  return model;
}

// libxml2 allocates the buffer and reports its byte length; the bytes are copied with that length
// and the buffer is given back through xmlFree before the UTF-8 is widened. The last argument asks
// for indented output. The caller keeps ownership of the document.
WString serializedPmml(xmlDoc* document) {
  xmlChar* buffer = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(document, &buffer, &size, "UTF-8", 1);
  const std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
  xmlFree(buffer);
  return widePmmlText(bytes);
}

// The first model element of the text, which must be named element.
const xmlNode* pmmlModelElement(const XmlDocument& document, const char* element) {
  // A document that failed to parse is null and leads to the same error as one with another kind
  // of model, so readers can pass the result of parsedPmml straight in. The returned element
  // points into the document, which the caller has to keep alive while reading.
  const xmlNode* model = document ? firstPmmlModel(document.get()) : nullptr;
  if (!isPmmlElement(model, element)) {
    throwBadModelInput(std::string("The PMML document holds no ") + element + ".");
  }
  return model;
}

// Splits the text of an Array at whitespace and demands exactly the expected number of values: "1
// 2.5 -3" with 3 expected gives three values, while 2 expected throws. An empty Array is fine when
// 0 values are expected.
std::vector<double> pmmlRealArray(const xmlNode* array, std::size_t expected) {
  // xmlNodeGetContent hands over a copy that has to be freed here, after it has been moved into a
  // std::string.
  xmlChar* content = xmlNodeGetContent(array);
  const std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  std::vector<double> values;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (true) {
    while (at < end && std::isspace(static_cast<unsigned char>(*at))) ++at;
    if (at == end) break;
    double value = 0.0;
    const auto [next, error] = std::from_chars(at, end, value);
    // from_chars stops at the first character that is no part of the number, and the loop then
    // tries to go on from there. A separator other than whitespace is caught that way: in "1,2"
    // the value 1 is read and the comma fails on the next round.
    if (error != std::errc())
      throwBadModelInput("A PMML array holds a value that is not a number.");
    values.push_back(value);
    at = next;
  }
  if (values.size() != expected)
    throwBadModelInput("A PMML array does not match the model's fields.");
  return values;
}

// Writes one node and, by recursion, its subtree. PMML puts a split's conditions on the children,
// so each call is given the condition under which the parent leads here: a node splitting field 0
// at 2.5 passes "lessOrEqual" 2.5 to its left child and "greaterThan" 2.5 to its right one. An
// index outside tree.nodes throws through at().
void addPmmlTreeNode(xmlNode* parent, const PmmlTree& tree, int index, const char* operation,
                     double threshold, int splitField) {
  const PmmlTreeNode& node = tree.nodes.at(static_cast<std::size_t>(index));
  xmlNode* element = addPmmlChild(parent, "Node");
  setPmmlAttribute(element, "id", std::to_string(index));
  setPmmlAttribute(element, "score", toUtf8(node.score));
  // A null operation stands for the root, which is reached without a condition and so gets the
  // predicate True; splitField is then not looked at, which is why treePmml may pass -1.
  if (operation) {
    xmlNode* predicate = addPmmlChild(element, "SimplePredicate");
    setPmmlAttribute(predicate, "field",
                     toUtf8(tree.colNames[static_cast<std::size_t>(splitField)]));
    setPmmlAttribute(predicate, "operator", operation);
    setPmmlAttribute(predicate, "value", pmmlNumber(threshold));
  } else {
    addPmmlChild(element, "True");
  }
  if (!node.shares.empty() && node.shares.size() != tree.classes.size())
    throwBadModelInput("A tree leaf's class shares do not match the classes.");
  // The shares run in the order of tree.classes. The same share is written as recordCount and as
  // probability, so pmmlLeafShares finds a probability and does not have to fall back on the
  // counts.
  for (std::size_t c = 0; c < node.shares.size(); ++c) {
    xmlNode* distribution = addPmmlChild(element, "ScoreDistribution");
    setPmmlAttribute(distribution, "value", toUtf8(tree.classes[c]));
    setPmmlAttribute(distribution, "recordCount", pmmlNumber(node.shares[c]));
    setPmmlAttribute(distribution, "probability", pmmlNumber(node.shares[c]));
  }
  // A negative field marks a leaf and ends the recursion; left and right are read for inner nodes
  // only.
  if (node.field < 0) return;
  addPmmlTreeNode(element, tree, node.left, "lessOrEqual", node.threshold, node.field);
  addPmmlTreeNode(element, tree, node.right, "greaterThan", node.threshold, node.field);
}

// Looks at direct children only and keeps their document order, which several readers rely on as
// the position of a class, a layer or a bin. No match gives an empty vector, not an error.
std::vector<const xmlNode*> pmmlChildren(const xmlNode* parent, const char* name) {
  std::vector<const xmlNode*> children;
  for (const xmlNode* child = parent->children; child; child = child->next) {
    if (isPmmlElement(child, name)) children.push_back(child);
  }
  return children;
}

// The one child of the element with that name, else a clear error.
const xmlNode* onlyPmmlChild(const xmlNode* parent, const char* name) {
  // None and several both throw, so a caller can use the result without a null test.
  const std::vector<const xmlNode*> found = pmmlChildren(parent, name);
  if (found.size() != 1)
    throwBadModelInput(std::string("The PMML document lacks its ") + name + ".");
  return found.front();
}

// A non-negative whole-number attribute.
int pmmlAttributeCount(const xmlNode* node, const char* name) {
  // Accepts whole numbers from 0 to 1000000, so the conversion to int cannot overflow. The
  // comparison with floor also rejects a NaN, which equals nothing, and the upper bound rejects
  // infinity. Since the number is read as a double, "3.0" counts as 3.
  const double value = pmmlAttributeNumber(node, name);
  if (value < 0 || value != std::floor(value) || value > 1e6)
    throwBadModelInput(std::string("The PMML attribute \"") + name + "\" is no count.");
  return static_cast<int>(value);
}

// Marked noreturn so that readPmmlTreeNode can call it in the middle of its checks without the
// compiler expecting the path to go on.
[[noreturn]] void throwUnsupportedPmmlTree() {
  throwBadModelInput("The PMML tree is not made of binary threshold splits on numeric fields.");
}

// A leaf's probabilities of the classes by its ScoreDistribution (its
// probabilities, else its record counts' shares); none without one or
// without known classes.
std::vector<double> pmmlLeafShares(const xmlNode* leaf, const StringVector& classes) {
  const std::vector<const xmlNode*> distribution = pmmlChildren(leaf, "ScoreDistribution");
  if (distribution.empty() || classes.empty()) return {};
  std::vector<double> shares(classes.size(), 0.0);
  double total = 0.0;
  for (const xmlNode* entry : distribution) {
    const auto found =
        std::find(classes.begin(), classes.end(), widePmmlText(pmmlAttribute(entry, "value")));
    if (found == classes.end())
      throwBadModelInput("A PMML tree leaf scores a value outside the classes.");
    // The choice between probability and recordCount is made for each entry. The result is divided
    // by the total below, so counts of 30 and 10 give 0.75 and 0.25, and probabilities that
    // already sum to 1 are kept up to rounding.
    const double share = pmmlAttributeNumber(
        entry, pmmlAttribute(entry, "probability").empty() ? "recordCount" : "probability");
    // Written as a negated condition so that a NaN, for which each comparison is false, is
    // rejected along with negative and infinite values.
    if (!(share >= 0.0 && std::isfinite(share)))
      throwBadModelInput("A PMML tree leaf's share is no share.");
    total += shares[static_cast<std::size_t>(found - classes.begin())] = share;
  }
  // A total of zero would turn the division below into NaN shares. Classes that no entry names
  // keep a share of 0.
  if (!(total > 0.0)) throwBadModelInput("A PMML tree leaf's shares sum to nothing.");
  for (double& share : shares) share /= total;
  return shares;
}

// Appends the node element and its subtree to tree.nodes; returns its
// index. The parser's nesting limit bounds the recursion.
int readPmmlTreeNode(const xmlNode* element, PmmlTree& tree) {
  // The index is the node's place in a walk that visits a node, then its whole left subtree, then
  // the right one. A root with two leaves gives root 0, left 1 and right 2. The id attributes of
  // the document are not read, so a tree may come back numbered differently from how it was
  // written.
  const int index = static_cast<int>(tree.nodes.size());
  tree.nodes.emplace_back();
  tree.nodes.back().score = widePmmlText(pmmlAttribute(element, "score"));
  const std::vector<const xmlNode*> children = pmmlChildren(element, "Node");
  // A node without Node children is a leaf. Its shares need tree.classes, which readTreePmml must
  // have filled before the walk starts.
  if (children.empty()) {
    tree.nodes.back().shares = pmmlLeafShares(element, tree.classes);
    return index;
  }
  if (children.size() != 2) throwUnsupportedPmmlTree();
  const std::vector<const xmlNode*> lowPredicate = pmmlChildren(children[0], "SimplePredicate");
  const std::vector<const xmlNode*> highPredicate = pmmlChildren(children[1], "SimplePredicate");
  // Both children have to state the same split: the same field, the same value, the first with
  // lessOrEqual and the second with greaterThan. Their order counts too, because the first child
  // becomes left and the second right.
  if (lowPredicate.size() != 1 || highPredicate.size() != 1 ||
      pmmlAttribute(lowPredicate[0], "operator") != "lessOrEqual" ||
      pmmlAttribute(highPredicate[0], "operator") != "greaterThan" ||
      pmmlAttribute(lowPredicate[0], "field") != pmmlAttribute(highPredicate[0], "field") ||
      pmmlAttributeNumber(lowPredicate[0], "value") !=
          pmmlAttributeNumber(highPredicate[0], "value")) {
    throwUnsupportedPmmlTree();
  }
  const WString field = widePmmlText(pmmlAttribute(lowPredicate[0], "field"));
  // Translates the field name into its position in tree.colNames, the form in which the tree
  // stores its splits. A name outside the mining schema's columns counts as an unsupported tree.
  int fieldIndex = 0;
  while (fieldIndex < static_cast<int>(tree.colNames.size()) &&
         tree.colNames[static_cast<std::size_t>(fieldIndex)] != field) {
    ++fieldIndex;
  }
  if (fieldIndex == static_cast<int>(tree.colNames.size())) throwUnsupportedPmmlTree();
  const double threshold = pmmlAttributeNumber(lowPredicate[0], "value");
  const int left = readPmmlTreeNode(children[0], tree);
  const int right = readPmmlTreeNode(children[1], tree);
  // The reference is taken only now, after both subtrees are read. The recursive calls append to
  // tree.nodes and may move its storage, so a reference taken before them could dangle. Until this
  // point the node keeps just its score.
  PmmlTreeNode& node = tree.nodes[static_cast<std::size_t>(index)];
  node.field = fieldIndex;
  node.threshold = threshold;
  node.left = left;
  node.right = right;
  return index;
}

}  // namespace

// Writes one RegressionTable per table: one for a plain regression, one per class for a
// classification, whose class names are the tables' targetCategory in order. It also serves
// marginChainPmml, which builds a small regression to link margins to classes.
WString regressionPmml(const PmmlRegression& regression) {
  if (regression.tables.empty()) throwBadModelInput("A regression model needs a regression table.");
  const StringVector& colNames = regression.tables.front().colNames;
  const bool classification = regression.functionName == L"classification";
  StringVector classes;
  for (const PmmlRegressionTable& table : regression.tables)
    classes.push_back(table.targetCategory);
  XmlDocument document = supervisedPmmlSkeleton(colNames, regression.functionName, classes);
  xmlNode* model = addPmmlModel(document.get(), "RegressionModel", regression.modelName,
                                toUtf8(regression.functionName).c_str(), colNames, "predictions");
  // An empty method leaves the attribute out, and readRegressionPmml gives an empty text back for
  // an absent one.
  if (!regression.normalizationMethod.empty()) {
    setPmmlAttribute(model, "normalizationMethod", toUtf8(regression.normalizationMethod));
  }
  for (const PmmlRegressionTable& table : regression.tables) {
    xmlNode* tableNode = addPmmlChild(model, "RegressionTable");
    setPmmlAttribute(tableNode, "intercept", pmmlNumber(table.intercept));
    if (classification) setPmmlAttribute(tableNode, "targetCategory", toUtf8(table.targetCategory));
    // Slopes run parallel to the table's column names. A table may have no columns at all, leaving
    // just its intercept; marginChainPmml uses that for the class without a margin.
    for (std::size_t col = 0; col < table.colNames.size(); ++col) {
      xmlNode* predictor = addPmmlChild(tableNode, "NumericPredictor");
      setPmmlAttribute(predictor, "name", toUtf8(table.colNames[col]));
      setPmmlAttribute(predictor, "coefficient", pmmlNumber(table.slopes[col]));
    }
    for (const PmmlPredictorTerm& product : table.products) {
      // The factors of a product are positions in this table's own columns. They are checked
      // before use because they index colNames below.
      if (product.first >= table.colNames.size() || product.second >= table.colNames.size())
        throwBadModelInput("A product term names a column the table lacks.");
      xmlNode* term = addPmmlChild(tableNode, "PredictorTerm");
      setPmmlAttribute(term, "coefficient", pmmlNumber(product.coefficient));
      // Two FieldRef elements multiply two fields. For a product with first 0, second 0 and
      // coefficient 2.5, the first column is referred to twice, which stands for 2.5 times its
      // square.
      for (const std::size_t col : {product.first, product.second})
        setPmmlAttribute(addPmmlChild(term, "FieldRef"), "field", toUtf8(table.colNames[col]));
    }
  }
  return serializedPmml(document.get());
}

// Reverses regressionPmml. The names are copied as found and a missing one gives an empty text,
// but intercepts and coefficients have to be present and numeric, and at least one RegressionTable
// is required.
PmmlRegression readRegressionPmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = pmmlModelElement(document, "RegressionModel");
  PmmlRegression regression;
  regression.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  regression.functionName = widePmmlText(pmmlAttribute(model, "functionName"));
  regression.normalizationMethod = widePmmlText(pmmlAttribute(model, "normalizationMethod"));
  for (const xmlNode* tableNode = model->children; tableNode; tableNode = tableNode->next) {
    if (!isPmmlElement(tableNode, "RegressionTable")) continue;
    PmmlRegressionTable table;
    table.targetCategory = widePmmlText(pmmlAttribute(tableNode, "targetCategory"));
    table.intercept = pmmlAttributeNumber(tableNode, "intercept");
    for (const xmlNode* child = tableNode->children; child; child = child->next) {
      if (!isPmmlElement(child, "NumericPredictor")) continue;
      // An exponent may be absent or the literal text "1", since a slope is stored without a
      // power; another text, even "1.0", throws.
      if (!pmmlAttribute(child, "exponent").empty() && pmmlAttribute(child, "exponent") != "1") {
        throwBadModelInput("The PMML regression table holds a power of a predictor.");
      }
      table.colNames.push_back(widePmmlText(pmmlAttribute(child, "name")));
      table.slopes.push_back(pmmlAttributeNumber(child, "coefficient"));
    }
    // Products of two of the table's columns (one twice: a square).
    for (const xmlNode* term : pmmlChildren(tableNode, "PredictorTerm")) {
      // Resolved after the predictors have been read, since a factor is looked up among the
      // columns collected above. A product of a field that has no NumericPredictor in the same
      // table is therefore refused.
      std::vector<std::size_t> factors;
      for (const xmlNode* field : pmmlChildren(term, "FieldRef")) {
        const auto found = std::find(table.colNames.begin(), table.colNames.end(),
                                     widePmmlText(pmmlAttribute(field, "field")));
        if (found == table.colNames.end())
          throwBadModelInput("A PMML product of predictors reads a field outside its table.");
        factors.push_back(static_cast<std::size_t>(found - table.colNames.begin()));
      }
      if (factors.size() != 2)
        throwBadModelInput("A PMML product of predictors is not of two fields.");
      table.products.push_back({factors[0], factors[1], pmmlAttributeNumber(term, "coefficient")});
    }
    regression.tables.push_back(std::move(table));
  }
  if (regression.tables.empty())
    throwBadModelInput("The PMML regression model has no regression table.");
  return regression;
}

// Clusters are unsupervised, so skeleton and schema are written without a target. The order of
// colNames fixes the meaning of the coordinates in each centre, and the ClusteringField elements
// record that order for readClusteringPmml.
WString clusteringPmml(const WString& modelName, const StringVector& colNames,
                       const std::vector<std::vector<double>>& centres) {
  XmlDocument document = pmmlSkeleton(colNames, nullptr, nullptr, nullptr);
  xmlNode* model =
      addPmmlModel(document.get(), "ClusteringModel", modelName, "clustering", colNames, nullptr);
  setPmmlAttribute(model, "modelClass", "centerBased");
  setPmmlAttribute(model, "numberOfClusters", std::to_string(centres.size()));
  xmlNode* measure = addPmmlChild(model, "ComparisonMeasure");
  setPmmlAttribute(measure, "kind", "distance");
  addPmmlChild(measure, "squaredEuclidean");
  for (const WString& name : colNames) {
    xmlNode* field = addPmmlChild(model, "ClusteringField");
    setPmmlAttribute(field, "field", toUtf8(name));
    setPmmlAttribute(field, "compareFunction", "absDiff");
  }
  for (std::size_t c = 0; c < centres.size(); ++c) {
    xmlNode* cluster = addPmmlChild(model, "Cluster");
    // Clusters are named from 1 in the order of the centres: the centre at position 0 is called
    // "1". The reader goes by document order and does not read these names.
    setPmmlAttribute(cluster, "name", std::to_string(c + 1));
    // The centre (1, 2.5) becomes the text "1 2.5" with n = 2, the form that pmmlRealArray splits
    // again.
    std::string values;
    for (double value : centres[c]) {
      if (!values.empty()) values += ' ';
      values += pmmlNumber(value);
    }
    xmlNode* array = xmlNewTextChild(cluster, nullptr, xmlText("Array"), xmlText(values.c_str()));
    setPmmlAttribute(array, "n", std::to_string(centres[c].size()));
    setPmmlAttribute(array, "type", "real");
  }
  return serializedPmml(document.get());
}

PmmlClustering readClusteringPmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = pmmlModelElement(document, "ClusteringModel");
  if (pmmlAttribute(model, "modelClass") != "centerBased")
    throwBadModelInput("The PMML clustering model is not center-based.");
  PmmlClustering clustering;
  clustering.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  // The fields are collected in a pass of their own before any cluster is read, because the number
  // of fields is what each centre's length is checked against.
  for (const xmlNode* child = model->children; child; child = child->next) {
    if (isPmmlElement(child, "ClusteringField"))
      clustering.colNames.push_back(widePmmlText(pmmlAttribute(child, "field")));
  }
  for (const xmlNode* child = model->children; child; child = child->next) {
    if (!isPmmlElement(child, "Cluster")) continue;
    // The centre is the first Array child of the cluster; whatever comes before it, such as
    // whitespace, is passed over.
    const xmlNode* array = child->children;
    while (array && !isPmmlElement(array, "Array")) array = array->next;
    if (!array) throwBadModelInput("A PMML cluster has no centre.");
    clustering.centres.push_back(pmmlRealArray(array, clustering.colNames.size()));
  }
  if (clustering.centres.empty() || clustering.colNames.empty())
    throwBadModelInput("The PMML clustering model has no clusters.");
  return clustering;
}

// Lays out the target's classes through the skeleton and then writes the tree from its root,
// nodes[0]. Children are reached by index, so nodes that the root does not lead to are not
// written.
WString treePmml(const PmmlTree& tree) {
  XmlDocument document = supervisedPmmlSkeleton(tree.colNames, tree.functionName, tree.classes);
  xmlNode* model = addPmmlModel(document.get(), "TreeModel", tree.modelName,
                                toUtf8(tree.functionName).c_str(), tree.colNames, "predictions");
  setPmmlAttribute(model, "splitCharacteristic", "binarySplit");
  if (tree.nodes.empty()) throwBadModelInput("A tree needs a root node.");
  // The null operation makes the root unconditional; the threshold and split field passed along
  // with it are ignored.
  addPmmlTreeNode(model, tree, 0, nullptr, 0.0, -1);
  return serializedPmml(document.get());
}

// Works in a fixed order: the mining schema gives the columns and the target's name, the data
// dictionary gives the target's classes, and only then are the nodes read, since their splits look
// up columns and their leaves look up classes.
PmmlTree readTreePmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = pmmlModelElement(document, "TreeModel");
  PmmlTree tree;
  tree.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  tree.functionName = widePmmlText(pmmlAttribute(model, "functionName"));
  const std::vector<const xmlNode*> schema = pmmlChildren(model, "MiningSchema");
  if (schema.size() != 1) throwBadModelInput("The PMML tree has no mining schema.");
  std::string target;
  for (const xmlNode* field : pmmlChildren(schema[0], "MiningField")) {
    // A field that is neither target nor predicted counts as a column, in schema order; this order
    // defines the field numbers stored in the nodes.
    const std::string usage = pmmlAttribute(field, "usageType");
    if (usage == "target" || usage == "predicted")
      target = pmmlAttribute(field, "name");
    else
      tree.colNames.push_back(widePmmlText(pmmlAttribute(field, "name")));
  }
  const xmlNode* root = xmlDocGetRootElement(document.get());
  for (const xmlNode* dictionary : pmmlChildren(root, "DataDictionary")) {
    for (const xmlNode* field : pmmlChildren(dictionary, "DataField")) {
      // The target's listed values are the classes. A regression target written by treePmml lists
      // none, so classes stays empty and the leaves get no shares.
      if (pmmlAttribute(field, "name") != target) continue;
      for (const xmlNode* value : pmmlChildren(field, "Value"))
        tree.classes.push_back(widePmmlText(pmmlAttribute(value, "value")));
    }
  }
  const std::vector<const xmlNode*> roots = pmmlChildren(model, "Node");
  if (roots.size() != 1) throwBadModelInput("The PMML tree has no single root node.");
  readPmmlTreeNode(roots[0], tree);
  return tree;
}

// Categories and pairCounts run parallel to the columns, and pairCounts[col][category] holds one
// count per class. The outer sizes are checked first, each column's number of categories when the
// column is reached, and the innermost lists through at() in addCounts.
WString naiveBayesPmml(const PmmlNaiveBayes& bayes) {
  if (bayes.categories.size() != bayes.colNames.size() ||
      bayes.pairCounts.size() != bayes.colNames.size() ||
      bayes.classCounts.size() != bayes.classes.size()) {
    throwBadModelInput("The naive Bayes counts do not match its columns and classes.");
  }
  XmlDocument document = supervisedPmmlSkeleton(bayes.colNames, L"classification", bayes.classes,
                                                "categorical", "string");
  xmlNode* model = addPmmlModel(document.get(), "NaiveBayesModel", bayes.modelName,
                                "classification", bayes.colNames, "predictions");
  // A zero count stays a zero probability.
  setPmmlAttribute(model, "threshold", "0");
  // Used for the pair counts of a category and for the overall class counts alike. Class names are
  // written next to the counts, so pmmlTargetCounts can match them by name and not by position.
  const auto addCounts = [&](xmlNode* parent, const std::vector<double>& counts) {
    xmlNode* list = addPmmlChild(parent, "TargetValueCounts");
    for (std::size_t c = 0; c < bayes.classes.size(); ++c) {
      xmlNode* count = addPmmlChild(list, "TargetValueCount");
      setPmmlAttribute(count, "value", toUtf8(bayes.classes[c]));
      setPmmlAttribute(count, "count", pmmlNumber(counts.at(c)));
    }
  };
  xmlNode* inputs = addPmmlChild(model, "BayesInputs");
  for (std::size_t col = 0; col < bayes.colNames.size(); ++col) {
    xmlNode* input = addPmmlChild(inputs, "BayesInput");
    setPmmlAttribute(input, "fieldName", toUtf8(bayes.colNames[col]));
    if (bayes.pairCounts[col].size() != bayes.categories[col].size())
      throwBadModelInput("The naive Bayes counts do not match a column's categories.");
    for (std::size_t category = 0; category < bayes.categories[col].size(); ++category) {
      xmlNode* pair = addPmmlChild(input, "PairCounts");
      setPmmlAttribute(pair, "value", toUtf8(bayes.categories[col][category]));
      addCounts(pair, bayes.pairCounts[col][category]);
    }
  }
  // The class counts of the output are what readNaiveBayesPmml takes its list of classes from, so
  // its order of classes is the order written here.
  xmlNode* output = addPmmlChild(model, "BayesOutput");
  setPmmlAttribute(output, "fieldName", "predictions");
  addCounts(output, bayes.classCounts);
  return serializedPmml(document.get());
}

// Stores the training rows themselves, since a nearest-neighbour model has no other fitted state.
// For a classification each row's target is the name of its class, otherwise a number; both are
// turned into text first so that one loop can write the rows.
WString nearestNeighborPmml(const PmmlNearestNeighbors& knn) {
  const bool classification = knn.functionName == L"classification";
  const NumericRows& training = knn.training;
  std::vector<std::string> targets;
  for (int label : knn.labels) {
    // Labels are positions in knn.classes: with two classes 0 and 1 are valid, while 2 or a
    // negative label throws.
    if (label < 0 || static_cast<std::size_t>(label) >= knn.classes.size())
      throwBadModelInput("A nearest-neighbour training row has no class of the model.");
    targets.push_back(toUtf8(knn.classes[static_cast<std::size_t>(label)]));
  }
  if (!classification) {
    for (double target : knn.targets) targets.push_back(pmmlNumber(target));
  }
  // Checked once the targets are collected, which also catches labels and targets of the wrong
  // number. k has to lie between 1 and the number of rows, as no more neighbours than rows can be
  // found.
  if (training.rows != targets.size() || training.cols != knn.colNames.size() || knn.k < 1 ||
      static_cast<std::size_t>(knn.k) > training.rows) {
    throwBadModelInput("The nearest-neighbour model's rows, targets and k do not match.");
  }
  XmlDocument document = supervisedPmmlSkeleton(knn.colNames, knn.functionName, knn.classes);
  xmlNode* model = addPmmlModel(document.get(), "NearestNeighborModel", knn.modelName,
                                toUtf8(knn.functionName).c_str(), knn.colNames, "predictions");
  setPmmlAttribute(model, "numberOfNeighbors", std::to_string(knn.k));
  setPmmlAttribute(model, "categoricalScoringMethod",
                   knn.weighted ? "weightedMajorityVote" : "majorityVote");
  setPmmlAttribute(model, "continuousScoringMethod", knn.weighted ? "weightedAverage" : "average");
  // Weights are 1 / (distance + threshold): a tiny threshold lets rows at
  // distance 0 take all the vote, as the model's own weighting does.
  setPmmlAttribute(model, "threshold", "1e-300");
  // The rows are stored as the model reads its inputs (after any
  // rescaling), under column names that are valid element names.
  xmlNode* instances = addPmmlChild(model, "TrainingInstances");
  setPmmlAttribute(instances, "recordCount", std::to_string(training.rows));
  // One more than the columns, as the target is stored with each row.
  setPmmlAttribute(instances, "fieldCount", std::to_string(knn.colNames.size() + 1));
  setPmmlAttribute(instances, "isTransformed", "true");
  xmlNode* fields = addPmmlChild(instances, "InstanceFields");
  std::vector<std::string> columns;
  // Ties a model field to the element that carries it in each row and remembers the element name
  // for writing the rows below. The first column becomes "x1", the third "x3" and the target
  // "target". A column name such as "unit price" could not be an element name itself.
  const auto addField = [&](const std::string& field, const std::string& column) {
    xmlNode* instanceField = addPmmlChild(fields, "InstanceField");
    setPmmlAttribute(instanceField, "field", field);
    setPmmlAttribute(instanceField, "column", column);
    columns.push_back(column);
  };
  for (std::size_t col = 0; col < knn.colNames.size(); ++col)
    addField(toUtf8(knn.colNames[col]), std::string("x").append(std::to_string(col + 1)));
  addField("predictions", "target");
  xmlNode* table = addPmmlChild(instances, "InlineTable");
  for (std::size_t row = 0; row < training.rows; ++row) {
    // Each row holds its values under the names set in InstanceFields, then the target. Text goes
    // through xmlNewTextChild, so a class name with an ampersand is escaped.
    xmlNode* rowNode = addPmmlChild(table, "row");
    for (std::size_t col = 0; col < training.cols; ++col) {
      xmlNewTextChild(rowNode, nullptr, xmlText(columns[col].c_str()),
                      xmlText(pmmlNumber(training.at(row, col)).c_str()));
    }
    xmlNewTextChild(rowNode, nullptr, xmlText("target"), xmlText(targets[row].c_str()));
  }
  xmlNode* measure = addPmmlChild(model, "ComparisonMeasure");
  setPmmlAttribute(measure, "kind", "distance");
  addPmmlChild(measure, "euclidean");
  xmlNode* inputs = addPmmlChild(model, "KNNInputs");
  for (const WString& name : knn.colNames) {
    xmlNode* input = addPmmlChild(inputs, "KNNInput");
    setPmmlAttribute(input, "field", toUtf8(name));
    setPmmlAttribute(input, "compareFunction", "absDiff");
  }
  return serializedPmml(document.get());
}

namespace {

// The position of the text in the list, appended when it is new.
std::size_t positionIn(StringVector& list, const WString& text) {
  // A linear search that keeps the order of first appearance. The texts "b", "a", "b" added to an
  // empty list leave the list b, a and answer the positions 0, 1, 0. Callers use it both to gather
  // distinct classes and to number labels.
  const auto found = std::find(list.begin(), list.end(), text);
  if (found != list.end()) return static_cast<std::size_t>(found - list.begin());
  list.push_back(text);
  return list.size() - 1;
}

// Per class of the model, its count in the TargetValueCounts under the
// element.
std::vector<double> pmmlTargetCounts(const xmlNode* parent, const StringVector& classes) {
  // Starts from zero, so a class that the element does not mention has a count of 0. The result
  // follows the order of classes whatever the order in the document, and a name that occurs twice
  // keeps its last count.
  std::vector<double> counts(classes.size(), 0.0);
  for (const xmlNode* list : pmmlChildren(parent, "TargetValueCounts")) {
    for (const xmlNode* count : pmmlChildren(list, "TargetValueCount")) {
      const auto found =
          std::find(classes.begin(), classes.end(), widePmmlText(pmmlAttribute(count, "value")));
      if (found == classes.end()) throwBadModelInput("A PMML count names an unknown class.");
      counts[static_cast<std::size_t>(found - classes.begin())] =
          pmmlAttributeNumber(count, "count");
    }
  }
  return counts;
}

// The text of an element's child of that name.
std::string pmmlChildText(const xmlNode* parent, const std::string& name) {
  for (const xmlNode* child = parent->children; child; child = child->next) {
    if (!isPmmlElement(child, name.c_str())) continue;
    xmlChar* content = xmlNodeGetContent(child);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
  }
  throwBadModelInput("A PMML training row lacks its " + name + ".");
}

// The same strict reading as pmmlAttributeNumber, but for element text: blanks around the number
// make it throw.
double pmmlNumberText(const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throwBadModelInput("A PMML training value is not a number.");
  return value;
}

}  // namespace

// The classes must be known before any count can be placed, so the output's class names are
// gathered first and the counts are read in a second pass, for the output and then for each
// category of each input.
PmmlNaiveBayes readNaiveBayesPmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = pmmlModelElement(document, "NaiveBayesModel");
  PmmlNaiveBayes bayes;
  bayes.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  const xmlNode* output = onlyPmmlChild(model, "BayesOutput");
  for (const xmlNode* list : pmmlChildren(output, "TargetValueCounts")) {
    // Repeated names collapse into one class, so the check below counts distinct classes.
    for (const xmlNode* count : pmmlChildren(list, "TargetValueCount"))
      positionIn(bayes.classes, widePmmlText(pmmlAttribute(count, "value")));
  }
  if (bayes.classes.size() < 2)
    throwBadModelInput("The PMML naive Bayes model has fewer than two classes.");
  bayes.classCounts = pmmlTargetCounts(output, bayes.classes);
  for (const xmlNode* input : pmmlChildren(onlyPmmlChild(model, "BayesInputs"), "BayesInput")) {
    bayes.colNames.push_back(widePmmlText(pmmlAttribute(input, "fieldName")));
    StringVector categories;
    std::vector<std::vector<double>> pairs;
    for (const xmlNode* pair : pmmlChildren(input, "PairCounts")) {
      // Categories and pairs grow together, which keeps a category and its counts at the same
      // position.
      categories.push_back(widePmmlText(pmmlAttribute(pair, "value")));
      pairs.push_back(pmmlTargetCounts(pair, bayes.classes));
    }
    bayes.categories.push_back(std::move(categories));
    bayes.pairCounts.push_back(std::move(pairs));
  }
  return bayes;
}

// Reads the rows back through the field-to-column table of the document, so the element names
// inside the rows may be any. The columns follow KNNInputs, not the order of InstanceFields.
PmmlNearestNeighbors readNearestNeighborPmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = pmmlModelElement(document, "NearestNeighborModel");
  PmmlNearestNeighbors knn;
  knn.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  knn.functionName = widePmmlText(pmmlAttribute(model, "functionName"));
  const bool classification = knn.functionName == L"classification";
  if (!classification && knn.functionName != L"regression")
    throwBadModelInput(
        "The PMML nearest-neighbour model is neither a classification nor a regression.");
  knn.k = pmmlAttributeCount(model, "numberOfNeighbors");
  // Which of the two scoring attributes counts depends on the function. Any text other than the
  // weighted method, also an absent attribute, gives an unweighted model.
  knn.weighted = pmmlAttribute(model, classification ? "categoricalScoringMethod"
                                                     : "continuousScoringMethod") ==
                 (classification ? "weightedMajorityVote" : "weightedAverage");
  for (const xmlNode* input : pmmlChildren(onlyPmmlChild(model, "KNNInputs"), "KNNInput"))
    knn.colNames.push_back(widePmmlText(pmmlAttribute(input, "field")));
  const xmlNode* instances = onlyPmmlChild(model, "TrainingInstances");
  std::map<std::string, std::string> columnOf;
  for (const xmlNode* field :
       pmmlChildren(onlyPmmlChild(instances, "InstanceFields"), "InstanceField"))
    columnOf[pmmlAttribute(field, "field")] = pmmlAttribute(field, "column");
  // Looks up the element name for a field and throws when InstanceFields has no such field.
  // "predictions" is the name nearestNeighborPmml gives the target, so rows with another target
  // name are refused at the next step.
  const auto column = [&](const std::string& field) {
    const auto found = columnOf.find(field);
    if (found == columnOf.end())
      throwBadModelInput("The PMML training rows lack the field " + field + ".");
    return found->second;
  };
  const std::string target = column("predictions");
  std::vector<std::vector<double>> rows;
  for (const xmlNode* row : pmmlChildren(onlyPmmlChild(instances, "InlineTable"), "row")) {
    std::vector<double> values;
    for (const WString& name : knn.colNames)
      values.push_back(pmmlNumberText(pmmlChildText(row, column(toUtf8(name)))));
    rows.push_back(std::move(values));
    // The classes are numbered in the order in which the rows first show them, not in the
    // dictionary's order, and a class without a training row does not appear. Labels and classes
    // agree with each other, though a label may differ from the one that was written.
    const std::string answer = pmmlChildText(row, target);
    if (classification)
      knn.labels.push_back(static_cast<int>(positionIn(knn.classes, widePmmlText(answer))));
    else
      knn.targets.push_back(pmmlNumberText(answer));
  }
  knn.training.rows = rows.size();
  knn.training.cols = knn.colNames.size();
  // The values are laid out column by column, although they were read row by row. The rows (1, 2)
  // and (3, 4) are stored as 1, 3, 2, 4.
  for (std::size_t col = 0; col < knn.training.cols; ++col)
    for (const std::vector<double>& row : rows) knn.training.values.push_back(row[col]);
  // The same limits as in the writer: at least one row and k from 1 to the number of rows.
  if (rows.empty() || static_cast<std::size_t>(knn.k) > rows.size() || knn.k < 1)
    throwBadModelInput("The PMML nearest-neighbour model's rows and k do not match.");
  return knn;
}

// Splits an ensemble into its members, each as a complete PMML text that the reader for its model
// kind can take on its own. Weights are filled only for the weighted methods and then run parallel
// to the segments.
PmmlEnsemble readEnsemblePmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = pmmlModelElement(document, "MiningModel");
  PmmlEnsemble ensemble;
  ensemble.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  ensemble.functionName = widePmmlText(pmmlAttribute(model, "functionName"));
  const xmlNode* root = xmlDocGetRootElement(document.get());
  const xmlNode* segmentation = onlyPmmlChild(model, "Segmentation");
  const std::string method = pmmlAttribute(segmentation, "multipleModelMethod");
  const bool classification = ensemble.functionName == L"classification";
  // The accepted methods depend on the function: a classification votes (weightedMajorityVote,
  // majorityVote) or is a modelChain, while otherwise the members are combined by weightedSum or
  // average. Another pairing, such as "average" for a classification, throws.
  const bool weighted = method == (classification ? "weightedMajorityVote" : "weightedSum");
  ensemble.chain = classification && method == "modelChain";
  if (!weighted && !ensemble.chain && method != (classification ? "majorityVote" : "average"))
    throwBadModelInput("The PMML ensemble's method \"" + method + "\" is not offered for scoring.");
  for (const xmlNode* segment : pmmlChildren(segmentation, "Segment")) {
    if (weighted) ensemble.weights.push_back(pmmlAttributeNumber(segment, "weight"));
    // The member is the first child element other than the True predicate and Extensions.
    const xmlNode* part = nullptr;
    for (const xmlNode* child = segment->children; child && !part; child = child->next) {
      if (child->type == XML_ELEMENT_NODE && !isPmmlElement(child, "True") &&
          !isPmmlElement(child, "Extension"))
        part = child;
    }
    if (!part) throwBadModelInput("A PMML segment holds no model.");
    // Builds a document around the member. The last argument of xmlDocCopyNode chooses the depth:
    // 2 copies the root with its attributes and namespaces but without children, while 1 copies an
    // element with its whole subtree. Without the data dictionary the member would lose the types
    // of its fields and its target's values.
    XmlDocument alone(xmlNewDoc(xmlText("1.0")));
    xmlNode* top = xmlDocCopyNode(const_cast<xmlNode*>(root), alone.get(), 2);
    xmlDocSetRootElement(alone.get(), top);
    for (const xmlNode* dictionary : pmmlChildren(root, "DataDictionary"))
      xmlAddChild(top, xmlDocCopyNode(const_cast<xmlNode*>(dictionary), alone.get(), 1));
    xmlAddChild(top, xmlDocCopyNode(const_cast<xmlNode*>(part), alone.get(), 1));
    // The copied nodes may still refer to namespace declarations of the source tree. This ties
    // them to declarations within the new document, which has to happen before the source can be
    // freed.
    xmlReconciliateNs(alone.get(), top);
    ensemble.segments.push_back(serializedPmml(alone.get()));
  }
  if (ensemble.segments.empty()) throwBadModelInput("The PMML ensemble has no segments.");
  // The summary parses the text a second time and supplies the outer model's active columns and
  // the name of its target. The field names are moved out of it, while targetName is still needed
  // for the classes below.
  PmmlSummary summary = readPmmlSummary(text);
  ensemble.colNames = std::move(summary.fieldNames);
  // A margin inside a chain shares the chain's dictionary: its target's
  // values are classes only to a classification.
  for (const xmlNode* dictionary : pmmlChildren(root, "DataDictionary")) {
    for (const xmlNode* field : pmmlChildren(dictionary, "DataField")) {
      if (!classification || widePmmlText(pmmlAttribute(field, "name")) != summary.targetName)
        continue;
      for (const xmlNode* value : pmmlChildren(field, "Value"))
        ensemble.classes.push_back(widePmmlText(pmmlAttribute(value, "value")));
    }
  }
  return ensemble;
}

// Writes inputs, layers and outputs as neurons linked by ids. Position n of layer l has the id
// "l,n", with layer 0 for the inputs: the third input is "0,2" and the first neuron of the first
// layer "1,0".
WString neuralNetworkPmml(const PmmlNeuralNetwork& network) {
  const bool classification = network.functionName == L"classification";
  // A classification has one output neuron per class, otherwise there is a single output.
  const std::size_t outputs = classification ? network.classes.size() : 1;
  if (network.inputScales.size() != network.colNames.size() ||
      network.inputShifts.size() != network.colNames.size() || network.layers.empty() ||
      network.layers.back().neurons.size() != outputs) {
    throwBadModelInput("The network's inputs, layers and outputs do not match.");
  }
  XmlDocument document =
      supervisedPmmlSkeleton(network.colNames, network.functionName, network.classes);
  xmlNode* model =
      addPmmlModel(document.get(), "NeuralNetwork", network.modelName,
                   toUtf8(network.functionName).c_str(), network.colNames, "predictions");
  setPmmlAttribute(model, "activationFunction", network.layers.front().activation);
  const auto addDerivedField = [](xmlNode* parent, const std::string& name, const char* optype,
                                  const char* dataType) {
    xmlNode* field = addPmmlChild(parent, "DerivedField");
    if (!name.empty()) setPmmlAttribute(field, "name", name);
    setPmmlAttribute(field, "optype", optype);
    setPmmlAttribute(field, "dataType", dataType);
    return field;
  };
  xmlNode* inputs = addPmmlChild(model, "NeuralInputs");
  setPmmlAttribute(inputs, "numberOfInputs", std::to_string(network.colNames.size()));
  // Holds the ids that the layer being written may connect to; it is replaced after each layer and
  // at the end names the output neurons.
  std::vector<std::string> previous;  // the ids of the previous layer's values
  for (std::size_t col = 0; col < network.colNames.size(); ++col) {
    xmlNode* input = addPmmlChild(inputs, "NeuralInput");
    previous.push_back("0," + std::to_string(col));
    setPmmlAttribute(input, "id", previous.back());
    xmlNode* norm =
        addPmmlChild(addDerivedField(input, "", "continuous", "double"), "NormContinuous");
    setPmmlAttribute(norm, "field", toUtf8(network.colNames[col]));
    // Two points describe the line scale * x + shift: at 0 it has the value shift, at 1 the value
    // scale + shift. With scale 2 and shift -1 the points are (0, -1) and (1, 1).
    // readPmmlInputNorm recovers both numbers from them.
    xmlNode* low = addPmmlChild(norm, "LinearNorm");
    setPmmlAttribute(low, "orig", "0");
    setPmmlAttribute(low, "norm", pmmlNumber(network.inputShifts[col]));
    xmlNode* high = addPmmlChild(norm, "LinearNorm");
    setPmmlAttribute(high, "orig", "1");
    setPmmlAttribute(high, "norm", pmmlNumber(network.inputScales[col] + network.inputShifts[col]));
  }
  for (std::size_t layer = 0; layer < network.layers.size(); ++layer) {
    xmlNode* layerNode = addPmmlChild(model, "NeuralLayer");
    setPmmlAttribute(layerNode, "numberOfNeurons",
                     std::to_string(network.layers[layer].neurons.size()));
    setPmmlAttribute(layerNode, "activationFunction", network.layers[layer].activation);
    if (network.layers[layer].normalization)
      setPmmlAttribute(layerNode, "normalizationMethod", network.layers[layer].normalization);
    std::vector<std::string> ids;
    for (std::size_t n = 0; n < network.layers[layer].neurons.size(); ++n) {
      const std::vector<double>& weights = network.layers[layer].neurons[n];
      // A neuron has one weight per value of the previous layer, in that layer's order, and its
      // bias as the last entry. A neuron after three inputs therefore has four numbers.
      if (weights.size() != previous.size() + 1)
        throwBadModelInput("A neuron's weights do not match the previous layer.");
      xmlNode* neuron = addPmmlChild(layerNode, "Neuron");
      ids.push_back(std::to_string(layer + 1) + "," + std::to_string(n));
      setPmmlAttribute(neuron, "id", ids.back());
      setPmmlAttribute(neuron, "bias", pmmlNumber(weights.back()));
      for (std::size_t from = 0; from < previous.size(); ++from) {
        xmlNode* connection = addPmmlChild(neuron, "Con");
        setPmmlAttribute(connection, "from", previous[from]);
        setPmmlAttribute(connection, "weight", pmmlNumber(weights[from]));
      }
    }
    // The neurons just written are the sources for the next layer. This has to wait until the
    // whole layer is done, as each of its neurons reads the layer before.
    previous = std::move(ids);
  }
  xmlNode* outputNodes = addPmmlChild(model, "NeuralOutputs");
  setPmmlAttribute(outputNodes, "numberOfOutputs", std::to_string(outputs));
  for (std::size_t n = 0; n < outputs; ++n) {
    xmlNode* output = addPmmlChild(outputNodes, "NeuralOutput");
    // After the loop previous holds the last layer's ids, and the check at the top made sure there
    // are as many as outputs. Output n is neuron n, the order readNeuralNetworkPmml insists on.
    setPmmlAttribute(output, "outputNeuron", previous[n]);
    xmlNode* field = addDerivedField(output, "", classification ? "categorical" : "continuous",
                                     classification ? "string" : "double");
    if (classification) {
      xmlNode* discrete = addPmmlChild(field, "NormDiscrete");
      setPmmlAttribute(discrete, "field", "predictions");
      setPmmlAttribute(discrete, "value", toUtf8(network.classes[n]));
    } else {
      setPmmlAttribute(addPmmlChild(field, "FieldRef"), "field", "predictions");
    }
  }
  return serializedPmml(document.get());
}


namespace {

// The writer's own text of a PMML name among names, so that a read layer
// holds the names as a written one does; another name throws.
const char* knownPmmlName(const std::string& name, std::initializer_list<const char*> names,
                          const char* what) {
  // Answers the pointer from the list, not one into the text just read. The callers pass string
  // literals, which live as long as the program, so a struct can keep the pointer after the
  // document and its strings are gone.
  for (const char* known : names) {
    if (name == known) return known;
  }
  throwBadModelInput(std::string("The PMML ") + what + " \"" + name + "\" is not offered.");
}

// The scale and shift of a NormContinuous of two LinearNorm points.
void readPmmlInputNorm(const xmlNode* norm, double& scale, double& shift) {
  const std::vector<const xmlNode*> points = pmmlChildren(norm, "LinearNorm");
  if (points.size() != 2) throwBadModelInput("A PMML network input is not a line of two points.");
  const double orig0 = pmmlAttributeNumber(points[0], "orig"),
               norm0 = pmmlAttributeNumber(points[0], "norm");
  const double orig1 = pmmlAttributeNumber(points[1], "orig"),
               norm1 = pmmlAttributeNumber(points[1], "norm");
  // Two points with the same orig have no slope, and the division below would be by zero.
  if (orig0 == orig1) throwBadModelInput("A PMML network input is not a line of two points.");
  // Solves the line through both points. The points (0, -1) and (1, 1) give scale 2 and shift -1;
  // the points (10, 0) and (14, 1) give scale 0.25 and shift -2.5. Network inputs use the result
  // as it is, while readNormalizationPmml inverts it.
  scale = (norm1 - norm0) / (orig1 - orig0);
  shift = norm0 - scale * orig0;
}

}  // namespace

// Rebuilds the weight lists by following ids: each layer resolves its connections against the ids
// of the layer before it. Ids may be any texts as long as they are distinct within a layer.
PmmlNeuralNetwork readNeuralNetworkPmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = pmmlModelElement(document, "NeuralNetwork");
  PmmlNeuralNetwork network;
  network.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  network.functionName = widePmmlText(pmmlAttribute(model, "functionName"));
  const bool classification = network.functionName == L"classification";
  if (!classification && network.functionName != L"regression")
    throwBadModelInput("The PMML network is neither a classification nor a regression.");
  // The ids of the previous layer's values, by position.
  std::map<std::string, std::size_t> previous;
  for (const xmlNode* input : pmmlChildren(onlyPmmlChild(model, "NeuralInputs"), "NeuralInput")) {
    const xmlNode* norm = onlyPmmlChild(onlyPmmlChild(input, "DerivedField"), "NormContinuous");
    double scale = 0.0, shift = 0.0;
    readPmmlInputNorm(norm, scale, shift);
    network.colNames.push_back(widePmmlText(pmmlAttribute(norm, "field")));
    network.inputScales.push_back(scale);
    network.inputShifts.push_back(shift);
    // The number of ids so far is the new input's position. An id that is already there is not
    // inserted, which reveals the repetition.
    if (!previous.emplace(pmmlAttribute(input, "id"), previous.size()).second)
      throwBadModelInput("The PMML network's neuron ids repeat.");
  }
  for (const xmlNode* layerNode : pmmlChildren(model, "NeuralLayer")) {
    PmmlNeuralLayer layer;
    // A layer without an activation or normalization of its own takes the model's, which is why an
    // empty attribute is looked up a second time on the model.
    std::string activation = pmmlAttribute(layerNode, "activationFunction");
    if (activation.empty()) activation = pmmlAttribute(model, "activationFunction");
    layer.activation = knownPmmlName(
        activation, {"identity", "tanh", "Gauss", "rectifier", "logistic"}, "network's activation");
    std::string normalization = pmmlAttribute(layerNode, "normalizationMethod");
    if (normalization.empty()) normalization = pmmlAttribute(model, "normalizationMethod");
    if (!normalization.empty() && normalization != "none")
      layer.normalization = knownPmmlName(normalization, {"softmax"}, "network's normalization");
    std::map<std::string, std::size_t> ids;
    for (const xmlNode* neuron : pmmlChildren(layerNode, "Neuron")) {
      // One place per value of the previous layer and the last one for the bias, as the writer
      // lays them out. Everything starts at 0, so a missing connection weighs nothing and a
      // missing bias adds nothing.
      std::vector<double> weights(previous.size() + 1, 0.0);
      if (!pmmlAttribute(neuron, "bias").empty())
        weights.back() = pmmlAttributeNumber(neuron, "bias");
      for (const xmlNode* connection : pmmlChildren(neuron, "Con")) {
        // Only the directly preceding layer is known here, so a connection that skips a layer or
        // starts from an unknown id throws.
        const auto from = previous.find(pmmlAttribute(connection, "from"));
        if (from == previous.end())
          throwBadModelInput("A PMML neuron reads a value outside the previous layer.");
        weights[from->second] = pmmlAttributeNumber(connection, "weight");
      }
      if (!ids.emplace(pmmlAttribute(neuron, "id"), layer.neurons.size()).second)
        throwBadModelInput("The PMML network's neuron ids repeat.");
      layer.neurons.push_back(std::move(weights));
    }
    if (layer.neurons.empty()) throwBadModelInput("A PMML network layer has no neurons.");
    network.layers.push_back(std::move(layer));
    // Done once the layer is complete, so that its neurons could not refer to one another. After
    // the last layer the map holds the ids that the outputs may name.
    previous = std::move(ids);
  }
  if (network.colNames.empty() || network.layers.empty())
    throwBadModelInput("The PMML network has no inputs or no layers.");
  // The outputs are the last layer's neurons, in order.
  const std::vector<const xmlNode*> outputs =
      pmmlChildren(onlyPmmlChild(model, "NeuralOutputs"), "NeuralOutput");
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    const auto neuron = previous.find(pmmlAttribute(outputs[k], "outputNeuron"));
    // Demanding position k for output k means that class k belongs to neuron k, and the network
    // needs no separate table of outputs.
    if (neuron == previous.end() || neuron->second != k)
      throwBadModelInput("The PMML network's outputs are not its last layer's neurons in order.");
    const xmlNode* field = onlyPmmlChild(outputs[k], "DerivedField");
    if (classification)
      network.classes.push_back(
          widePmmlText(pmmlAttribute(onlyPmmlChild(field, "NormDiscrete"), "value")));
    else
      onlyPmmlChild(field, "FieldRef");
  }
  // Together with the order check this makes the outputs cover the last layer exactly. A
  // regression must have a single one.
  if (outputs.size() != previous.size() || (!classification && outputs.size() != 1))
    throwBadModelInput("The PMML network's outputs do not match its last layer.");
  return network;
}

namespace {

// A segment (always applying) holding a copy of the model element of a
// PMML text; answers the copy.
xmlNode* addPmmlSegment(xmlDoc* document, xmlNode* segmentation, std::size_t index,
                        const WString& text) {
  // The part is parsed into a tree of its own that is freed on return, so its model element is
  // copied deep into the ensemble's document. The copy is then owned by that document, and the
  // namespace step ties it to declarations reachable there. The part's own data dictionary is left
  // behind.
  const XmlDocument part = parsedPmml(text);
  const xmlNode* partModel = part ? firstPmmlModel(part.get()) : nullptr;
  if (!partModel) throwBadModelInput("An ensemble's model has no PMML model element.");
  xmlNode* segment = addPmmlChild(segmentation, "Segment");
  // Segments are numbered from 1: index 0 gets the id "1".
  setPmmlAttribute(segment, "id", std::to_string(index + 1));
  addPmmlChild(segment, "True");
  xmlNode* copy = xmlDocCopyNode(const_cast<xmlNode*>(partModel), document, 1);
  xmlAddChild(segment, copy);
  xmlReconciliateNs(document, copy);
  return copy;
}

}  // namespace

// Writes members that vote or are combined as numbers, taking the ensemble as weighted as soon as
// it has weights. Chains of margins have a writer of their own, marginChainPmml.
WString ensemblePmml(const PmmlEnsemble& ensemble) {
  if (ensemble.segments.empty()) throwBadModelInput("An ensemble needs a model.");
  const bool classification = ensemble.functionName == L"classification";
  XmlDocument document =
      supervisedPmmlSkeleton(ensemble.colNames, ensemble.functionName, ensemble.classes);
  xmlNode* model = addPmmlModel(document.get(), "MiningModel", ensemble.modelName,
                                toUtf8(ensemble.functionName).c_str(), ensemble.colNames,
                                "predictions");
  xmlNode* segmentation = addPmmlChild(model, "Segmentation");
  const bool weighted = !ensemble.weights.empty();
  if (weighted && ensemble.weights.size() != ensemble.segments.size())
    throwBadModelInput("An ensemble needs one weight per model.");
  setPmmlAttribute(segmentation, "multipleModelMethod",
                   classification ? (weighted ? "weightedMajorityVote" : "majorityVote")
                                  : (weighted ? "weightedSum" : "average"));
  for (std::size_t s = 0; s < ensemble.segments.size(); ++s) {
    xmlNode* copy = addPmmlSegment(document.get(), segmentation, s, ensemble.segments[s]);
    // The weight belongs to the Segment element, which is the parent of the model copy that
    // addPmmlSegment answers.
    if (weighted) setPmmlAttribute(copy->parent, "weight", pmmlNumber(ensemble.weights[s]));
  }
  return serializedPmml(document.get());
}

// Builds a classifier out of numeric models: each margin model writes its prediction to a named
// field, and a last regression turns these fields into class probabilities. Either there is one
// margin per class, linked by softmax, or a single margin for two classes, linked by logit.
WString marginChainPmml(const PmmlMarginChain& chain) {
  const std::size_t margins = chain.margins.size();
  if (chain.classes.size() < 2 ||
      (margins != chain.classes.size() && !(margins == 1 && chain.classes.size() == 2)))
    throwBadModelInput("A margin chain needs one margin per class, or one of two classes.");
  XmlDocument document = supervisedPmmlSkeleton(chain.colNames, L"classification", chain.classes);
  xmlNode* model = addPmmlModel(document.get(), "MiningModel", chain.modelName, "classification",
                                chain.colNames, "predictions");
  xmlNode* segmentation = addPmmlChild(model, "Segmentation");
  setPmmlAttribute(segmentation, "multipleModelMethod", "modelChain");
  // The closing regression, filled while the margins are written. Its initial values are the model
  // name, the function, the normalization method and no tables yet.
  PmmlRegression link{chain.modelName, L"classification", margins == 1 ? L"logit" : L"softmax", {}};
  for (std::size_t k = 0; k < margins; ++k) {
    const WString name = L"margin" + std::to_wstring(k);
    xmlNode* copy = addPmmlSegment(document.get(), segmentation, k, chain.margins[k]);
    // Exposes the margin under a name that the closing regression can use as an input, marked as
    // not being a final result. The node is created unattached, in the namespace of the copied
    // model, because it has to be placed at a certain spot and not appended.
    xmlNode* output = xmlNewDocNode(document.get(), copy->ns, xmlText("Output"), nullptr);
    xmlNode* field = addPmmlChild(output, "OutputField");
    setPmmlAttribute(field, "name", toUtf8(name));
    setPmmlAttribute(field, "optype", "continuous");
    setPmmlAttribute(field, "dataType", "double");
    setPmmlAttribute(field, "feature", "predictedValue");
    setPmmlAttribute(field, "isFinalResult", "false");
    // PMML expects Output directly after the MiningSchema, so that is searched among the model's
    // children. Linking the node there passes its ownership to the document.
    xmlNode* schema = copy->children;
    while (schema && !isPmmlElement(schema, "MiningSchema")) schema = schema->next;
    if (!schema) throwBadModelInput("A margin's model has no mining schema.");
    xmlAddNextSibling(schema, output);
    // With a single margin, that margin speaks for the second class. By PMML's logit rule a margin
    // of 0.8 gives the second class 1 / (1 + exp(-0.8)), about 0.69, and the first class the
    // remaining 0.31.
    const WString& target = chain.classes[margins == 1 ? 1 : k];
    // Intercept 0 and slope 1 pass the margin on unchanged.
    link.tables.push_back({target, 0.0, {name}, {1.0}, {}});
  }
  // The first class of two has no margin, so it gets a table without predictors. It comes second,
  // since the logit formula applies to the first table and leaves the rest to the last.
  if (margins == 1) link.tables.push_back({chain.classes[0], 0.0, {}, {}, {}});
  // The link has to be the last segment: a modelChain runs its segments in order, and this one
  // reads what the earlier ones put out.
  addPmmlSegment(document.get(), segmentation, margins, regressionPmml(link));
  return serializedPmml(document.get());
}

namespace {

// Writes an Array with its count and type; the readers compare the count with the number of values
// they find. An empty list gives an empty Array with n = 0.
void addPmmlRealArray(xmlNode* parent, const std::vector<double>& values,
                      const char* type = "real") {
  std::string text;
  for (double value : values) {
    if (!text.empty()) text += ' ';
    text += pmmlNumber(value);
  }
  xmlNode* array = xmlNewTextChild(parent, nullptr, xmlText("Array"), xmlText(text.c_str()));
  setPmmlAttribute(array, "n", std::to_string(values.size()));
  setPmmlAttribute(array, "type", type);
}

// PMML states moving-average coefficients with the opposite sign to the model's. addArimaTerms and
// readArimaTerms both pass them through here, so 0.4 is written as -0.4 and read as 0.4; changing
// one side alone would flip the sign of a reloaded model.
std::vector<double> negatedValues(std::vector<double> values) {
  for (double& value : values) value = -value;
  return values;
}

// The AR and MA parts of an ARIMA component.
void addArimaTerms(xmlNode* component, const std::vector<double>& ar, const std::vector<double>& ma,
                   const std::vector<double>& residuals) {
  // Empty parts are left out and not written as empty arrays. Without MA coefficients the
  // residuals are dropped too, as their element sits inside MA.
  if (!ar.empty()) addPmmlRealArray(addPmmlChild(component, "AR"), ar);
  if (ma.empty()) return;
  xmlNode* movingAverage = addPmmlChild(component, "MA");
  addPmmlRealArray(addPmmlChild(movingAverage, "MACoefficients"), negatedValues(ma));
  if (!residuals.empty()) addPmmlRealArray(addPmmlChild(movingAverage, "Residuals"), residuals);
}

void addPmmlArima(xmlNode* model, const PmmlArima& arima) {
  xmlNode* element = addPmmlChild(model, "ARIMA");
  setPmmlAttribute(element, "RMSE", pmmlNumber(arima.rmse));
  setPmmlAttribute(element, "transformation", "none");
  setPmmlAttribute(element, "constantTerm", pmmlNumber(arima.constantTerm));
  setPmmlAttribute(element, "predictionMethod", "conditionalLeastSquares");
  xmlNode* plain = addPmmlChild(element, "NonseasonalComponent");
  setPmmlAttribute(plain, "p", std::to_string(arima.p));
  setPmmlAttribute(plain, "d", std::to_string(arima.d));
  setPmmlAttribute(plain, "q", std::to_string(arima.q));
  addArimaTerms(plain, arima.ar, arima.ma, arima.residuals);
  // A model with no seasonal order has no SeasonalComponent, and its period is then not written
  // either. The sum serves as the test because the orders are counts.
  if (arima.seasonalP + arima.seasonalD + arima.seasonalQ == 0) return;
  xmlNode* seasonal = addPmmlChild(element, "SeasonalComponent");
  setPmmlAttribute(seasonal, "P", std::to_string(arima.seasonalP));
  setPmmlAttribute(seasonal, "D", std::to_string(arima.seasonalD));
  setPmmlAttribute(seasonal, "Q", std::to_string(arima.seasonalQ));
  setPmmlAttribute(seasonal, "period", std::to_string(arima.period));
  addArimaTerms(seasonal, arima.seasonalAr, arima.seasonalMa, arima.seasonalResiduals);
}

// Optional parts are marked by leaving things out, and readPmmlSmoothing decodes them the same
// way: no alpha attribute means no alpha, no trend element means no trend, and a null seasonality
// means no seasonal element.
void addPmmlSmoothing(xmlNode* model, const PmmlSmoothing& smoothing) {
  xmlNode* element = addPmmlChild(model, "ExponentialSmoothing");
  setPmmlAttribute(element, "RMSE", pmmlNumber(smoothing.rmse));
  setPmmlAttribute(element, "transformation", "none");
  if (smoothing.movingAverageOrder > 0) {
    // PMML has no attribute for the order of a moving average, so it travels in an Extension, a
    // place meant for such additions. An order of 0 writes none.
    xmlNode* extension = addPmmlChild(element, "Extension");
    setPmmlAttribute(extension, "name", "movingAverageOrder");
    setPmmlAttribute(extension, "value", std::to_string(smoothing.movingAverageOrder));
  }
  xmlNode* level = addPmmlChild(element, "Level");
  if (smoothing.hasAlpha) setPmmlAttribute(level, "alpha", pmmlNumber(smoothing.alpha));
  setPmmlAttribute(level, "smoothedValue", pmmlNumber(smoothing.level));
  if (smoothing.hasTrend) {
    xmlNode* trend = addPmmlChild(element, "Trend_ExpoSmooth");
    setPmmlAttribute(trend, "trend", "additive");
    setPmmlAttribute(trend, "gamma", pmmlNumber(smoothing.gamma));
    setPmmlAttribute(trend, "smoothedValue", pmmlNumber(smoothing.trend));
  }
  if (smoothing.seasonality) {
    xmlNode* season = addPmmlChild(element, "Seasonality_ExpoSmooth");
    setPmmlAttribute(season, "type", smoothing.seasonality);
    // The period is the number of seasonal indices and not a value of its own, so the two cannot
    // disagree; the reader checks that they agree.
    setPmmlAttribute(season, "period", std::to_string(smoothing.seasons.size()));
    setPmmlAttribute(season, "delta", pmmlNumber(smoothing.delta));
    addPmmlRealArray(season, smoothing.seasons);
  }
}

}  // namespace

// Stores the observed series, the forecasts if any, and the fitted component. The names "original"
// and "prediction" are the usages by which readTimeSeriesPmml tells the two TimeSeries elements
// apart.
WString timeSeriesPmml(const PmmlTimeSeries& series) {
  const StringVector field{L"series"};
  XmlDocument document = pmmlSkeleton(field, nullptr, nullptr, nullptr);
  xmlNode* model =
      addPmmlModel(document.get(), "TimeSeriesModel", series.modelName, "timeSeries", {}, nullptr);
  setPmmlAttribute(model, "algorithmName", toUtf8(series.algorithm));
  setPmmlAttribute(model, "bestFit", series.arima ? "ARIMA" : "ExponentialSmoothing");
  // addPmmlModel was called without columns, so the model's first child is an empty MiningSchema;
  // the series itself is added to it here as the target.
  xmlNode* target = addPmmlChild(model->children, "MiningField");
  setPmmlAttribute(target, "name", "series");
  setPmmlAttribute(target, "usageType", "target");
  xmlNode* values = addPmmlChild(model, "TimeSeries");
  setPmmlAttribute(values, "usage", "original");
  setPmmlAttribute(values, "startTime", "1");
  setPmmlAttribute(values, "endTime", std::to_string(series.series.size()));
  // Time counts from 1, so the value at position 0 has the index 1.
  for (std::size_t t = 0; t < series.series.size(); ++t) {
    xmlNode* value = addPmmlChild(values, "TimeValue");
    setPmmlAttribute(value, "index", std::to_string(t + 1));
    setPmmlAttribute(value, "value", pmmlNumber(series.series[t]));
  }
  if (!series.forecasts.empty()) {
    xmlNode* predictions = addPmmlChild(model, "TimeSeries");
    setPmmlAttribute(predictions, "usage", "prediction");
    // Forecasts go on where the series ends. After 24 observations, 12 forecasts have the indices
    // 25 to 36.
    setPmmlAttribute(predictions, "startTime", std::to_string(series.series.size() + 1));
    setPmmlAttribute(predictions, "endTime",
                     std::to_string(series.series.size() + series.forecasts.size()));
    for (std::size_t h = 0; h < series.forecasts.size(); ++h) {
      xmlNode* value = addPmmlChild(predictions, "TimeValue");
      setPmmlAttribute(value, "index", std::to_string(series.series.size() + h + 1));
      setPmmlAttribute(value, "value", pmmlNumber(series.forecasts[h]));
    }
  }
  if (series.arima) addPmmlArima(model, *series.arima);
  if (series.smoothing) addPmmlSmoothing(model, *series.smoothing);
  return serializedPmml(document.get());
}

namespace {

// The values of the Array under the element (none when it has none).
std::vector<double> pmmlArrayUnder(const xmlNode* parent) {
  // The Array's own n says how many values to expect, so a truncated list is noticed. Should there
  // be several arrays, the first one counts.
  const std::vector<const xmlNode*> arrays = pmmlChildren(parent, "Array");
  if (arrays.empty()) return {};
  return pmmlRealArray(arrays.front(),
                       static_cast<std::size_t>(pmmlAttributeCount(arrays.front(), "n")));
}

// The AR coefficients, the MA coefficients (in the model's sign) and the
// residuals of an ARIMA component.
void readArimaTerms(const xmlNode* component, std::vector<double>& ar, std::vector<double>& ma,
                    std::vector<double>& residuals) {
  // The three lists are overwritten only when their elements exist; otherwise they keep what the
  // caller passed, which is empty for a fresh PmmlArima.
  for (const xmlNode* element : pmmlChildren(component, "AR")) ar = pmmlArrayUnder(element);
  for (const xmlNode* element : pmmlChildren(component, "MA")) {
    for (const xmlNode* coefficients : pmmlChildren(element, "MACoefficients"))
      ma = negatedValues(pmmlArrayUnder(coefficients));
    for (const xmlNode* errors : pmmlChildren(element, "Residuals"))
      residuals = pmmlArrayUnder(errors);
  }
}

PmmlArima readPmmlArima(const xmlNode* element) {
  PmmlArima arima;
  arima.rmse = pmmlAttributeNumber(element, "RMSE");
  arima.constantTerm = pmmlAttributeNumber(element, "constantTerm");
  const xmlNode* plain = onlyPmmlChild(element, "NonseasonalComponent");
  arima.p = pmmlAttributeCount(plain, "p");
  arima.d = pmmlAttributeCount(plain, "d");
  arima.q = pmmlAttributeCount(plain, "q");
  readArimaTerms(plain, arima.ar, arima.ma, arima.residuals);
  for (const xmlNode* seasonal : pmmlChildren(element, "SeasonalComponent")) {
    arima.seasonalP = pmmlAttributeCount(seasonal, "P");
    arima.seasonalD = pmmlAttributeCount(seasonal, "D");
    arima.seasonalQ = pmmlAttributeCount(seasonal, "Q");
    arima.period = pmmlAttributeCount(seasonal, "period");
    readArimaTerms(seasonal, arima.seasonalAr, arima.seasonalMa, arima.seasonalResiduals);
  }
  // The orders and the coefficient lists come from different places in the document and have to
  // agree: p = 2 needs two AR coefficients, and an order of 0 needs none. A model without a
  // seasonal component relies on the seasonal orders and lists keeping their initial values.
  if (arima.ar.size() != static_cast<std::size_t>(arima.p) ||
      arima.ma.size() != static_cast<std::size_t>(arima.q) ||
      arima.seasonalAr.size() != static_cast<std::size_t>(arima.seasonalP) ||
      arima.seasonalMa.size() != static_cast<std::size_t>(arima.seasonalQ))
    throwBadModelInput("The PMML ARIMA coefficients do not match its orders.");
  return arima;
}

// The error, the level and its smoothed value are required; trend, season, alpha and the
// moving-average order are optional, and their absence leaves the struct's initial values in
// place.
PmmlSmoothing readPmmlSmoothing(const xmlNode* element) {
  PmmlSmoothing smoothing;
  smoothing.rmse = pmmlAttributeNumber(element, "RMSE");
  for (const xmlNode* extension : pmmlChildren(element, "Extension")) {
    if (pmmlAttribute(extension, "name") == "movingAverageOrder")
      smoothing.movingAverageOrder = pmmlAttributeCount(extension, "value");
  }
  const xmlNode* level = onlyPmmlChild(element, "Level");
  smoothing.hasAlpha = !pmmlAttribute(level, "alpha").empty();
  if (smoothing.hasAlpha) smoothing.alpha = pmmlAttributeNumber(level, "alpha");
  smoothing.level = pmmlAttributeNumber(level, "smoothedValue");
  for (const xmlNode* trend : pmmlChildren(element, "Trend_ExpoSmooth")) {
    smoothing.hasTrend = true;
    smoothing.gamma = pmmlAttributeNumber(trend, "gamma");
    smoothing.trend = pmmlAttributeNumber(trend, "smoothedValue");
  }
  for (const xmlNode* season : pmmlChildren(element, "Seasonality_ExpoSmooth")) {
    const std::string type = pmmlAttribute(season, "type");
    if (type != "additive" && type != "multiplicative")
      throwBadModelInput("The PMML seasonality is of no known type.");
    // Assigns a literal and not the text that was read: seasonality is kept as a character
    // pointer, and the local string is gone after this loop.
    smoothing.seasonality = type == "additive" ? "additive" : "multiplicative";
    smoothing.delta = pmmlAttributeNumber(season, "delta");
    smoothing.seasons = pmmlArrayUnder(season);
    if (smoothing.seasons.size() != static_cast<std::size_t>(pmmlAttributeCount(season, "period")))
      throwBadModelInput("The PMML seasonal indices do not match their period.");
  }
  return smoothing;
}

// The values of the TimeSeries of that usage, in index order.
std::vector<double> pmmlTimeValues(const xmlNode* model, const char* usage) {
  // The first series with the usage wins. Its values are taken in document order, the order in
  // which timeSeriesPmml writes the indices, and a usage that is not there gives an empty result.
  for (const xmlNode* series : pmmlChildren(model, "TimeSeries")) {
    if (pmmlAttribute(series, "usage") != usage) continue;
    std::vector<double> values;
    for (const xmlNode* value : pmmlChildren(series, "TimeValue"))
      values.push_back(pmmlAttributeNumber(value, "value"));
    return values;
  }
  return {};
}

}  // namespace

PmmlForecaster readTimeSeriesPmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = pmmlModelElement(document, "TimeSeriesModel");
  PmmlForecaster forecaster;
  forecaster.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  forecaster.algorithm = widePmmlText(pmmlAttribute(model, "algorithmName"));
  forecaster.series = pmmlTimeValues(model, "original");
  // Only the number of forecasts is kept, not their values.
  forecaster.numForecasts = pmmlTimeValues(model, "prediction").size();
  if (forecaster.series.empty()) throwBadModelInput("The PMML time-series model holds no series.");
  const std::vector<const xmlNode*> arima = pmmlChildren(model, "ARIMA");
  const std::vector<const xmlNode*> smoothing = pmmlChildren(model, "ExponentialSmoothing");
  // Exactly one fitted component is required, as isArima has to decide between the two. The sum of
  // both counts rejects none, two of one kind and one of each in a single test.
  if (arima.size() + smoothing.size() != 1)
    throwBadModelInput(
        "The PMML time-series model holds neither one ARIMA nor one exponential smoothing.");
  forecaster.isArima = !arima.empty();
  if (forecaster.isArima)
    forecaster.arima = readPmmlArima(arima.front());
  else
    forecaster.smoothing = readPmmlSmoothing(smoothing.front());
  return forecaster;
}

// Turns the ids of the document into positions in association.items and works with positions from
// there on. Items have to be read before the itemsets that refer to them.
PmmlAssociation readAssociationPmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = pmmlModelElement(document, "AssociationModel");
  PmmlAssociation association;
  association.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  association.numTransactions =
      static_cast<std::size_t>(pmmlAttributeCount(model, "numberOfTransactions"));
  association.minSupport = pmmlAttributeNumber(model, "minimumSupport");
  association.minConfidence = pmmlAttributeNumber(model, "minimumConfidence");
  std::map<std::string, std::size_t> items;
  for (const xmlNode* item : pmmlChildren(model, "Item")) {
    // The position is taken before the push below, so it is the place the item is about to get.
    items[pmmlAttribute(item, "id")] = association.items.size();
    association.items.push_back(widePmmlText(pmmlAttribute(item, "value")));
  }
  for (const xmlNode* itemset : pmmlChildren(model, "Itemset")) {
    std::vector<std::size_t> positions;
    for (const xmlNode* reference : pmmlChildren(itemset, "ItemRef")) {
      const auto found = items.find(pmmlAttribute(reference, "itemRef"));
      if (found == items.end()) throwBadModelInput("A PMML itemset names an unknown item.");
      positions.push_back(found->second);
    }
    // Gives an itemset one fixed form, ascending positions, whatever the order of its references.
    // Supports stay parallel to the itemsets.
    std::sort(positions.begin(), positions.end());
    association.itemsets.push_back(std::move(positions));
    association.supports.push_back(pmmlAttributeNumber(itemset, "support"));
  }
  return association;
}

// Ids in the document count from 1 while positions in the struct count from 0, hence the + 1
// wherever an item or an itemset is named. The model element is built here and not by
// addPmmlModel, since its schema has a group field and it carries several counts of its own.
WString associationPmml(const PmmlAssociation& association) {
  XmlDocument document =
      pmmlSkeleton({L"transaction", L"item"}, nullptr, nullptr, nullptr, "categorical", "string");
  xmlNode* model = addPmmlChild(xmlDocGetRootElement(document.get()), "AssociationModel");
  setPmmlAttribute(model, "modelName", toUtf8(association.modelName));
  setPmmlAttribute(model, "functionName", "associationRules");
  setPmmlAttribute(model, "numberOfTransactions", std::to_string(association.numTransactions));
  setPmmlAttribute(model, "minimumSupport", pmmlNumber(association.minSupport));
  setPmmlAttribute(model, "minimumConfidence", pmmlNumber(association.minConfidence));
  setPmmlAttribute(model, "numberOfItems", std::to_string(association.items.size()));
  setPmmlAttribute(model, "numberOfItemsets", std::to_string(association.itemsets.size()));
  setPmmlAttribute(model, "numberOfRules", std::to_string(association.rules.size()));
  xmlNode* schema = addPmmlChild(model, "MiningSchema");
  xmlNode* group = addPmmlChild(schema, "MiningField");
  setPmmlAttribute(group, "name", "transaction");
  setPmmlAttribute(group, "usageType", "group");
  setPmmlAttribute(addPmmlChild(schema, "MiningField"), "name", "item");
  for (std::size_t i = 0; i < association.items.size(); ++i) {
    xmlNode* item = addPmmlChild(model, "Item");
    setPmmlAttribute(item, "id", std::to_string(i + 1));
    setPmmlAttribute(item, "value", toUtf8(association.items[i]));
  }
  for (std::size_t s = 0; s < association.itemsets.size(); ++s) {
    xmlNode* itemset = addPmmlChild(model, "Itemset");
    setPmmlAttribute(itemset, "id", std::to_string(s + 1));
    setPmmlAttribute(itemset, "support", pmmlNumber(association.supports[s]));
    setPmmlAttribute(itemset, "numberOfItems", std::to_string(association.itemsets[s].size()));
    // An itemset lists its items by id: the positions 0 and 2 are written as references to "1" and
    // "3".
    for (std::size_t item : association.itemsets[s])
      setPmmlAttribute(addPmmlChild(itemset, "ItemRef"), "itemRef", std::to_string(item + 1));
  }
  for (const PmmlAssociationRule& rule : association.rules) {
    xmlNode* element = addPmmlChild(model, "AssociationRule");
    setPmmlAttribute(element, "support", pmmlNumber(rule.support));
    setPmmlAttribute(element, "confidence", pmmlNumber(rule.confidence));
    setPmmlAttribute(element, "lift", pmmlNumber(rule.lift));
    // The two sides of a rule are itemsets, so these numbers refer to Itemset ids and not to
    // items.
    setPmmlAttribute(element, "antecedent", std::to_string(rule.antecedent + 1));
    setPmmlAttribute(element, "consequent", std::to_string(rule.consequent + 1));
  }
  return serializedPmml(document.get());
}

// Writes one derived field per binned column in a TransformationDictionary and no model element.
// That absence is what lets pmmlDerivations recognize the document as a bare transformation later.
WString discretizationPmml(const std::vector<PmmlDiscretization>& columns,
                           const StringVector& colNames) {
  XmlDocument document = pmmlSkeleton(colNames, nullptr, nullptr, nullptr);
  // The columns without bins pass through as texts.
  xmlNode* dictionary = xmlDocGetRootElement(document.get())->children;
  for (xmlNode* field = dictionary->children; field; field = field->next) {
    const WString name = widePmmlText(pmmlAttribute(field, "name"));
    const bool binned = std::any_of(columns.begin(), columns.end(),
                                    [&](const PmmlDiscretization& c) { return c.colName == name; });
    // Fields start out as continuous doubles from the skeleton, which is right for the binned
    // ones. xmlSetProp replaces the existing attribute, where setPmmlAttribute would add a second
    // one.
    if (binned) continue;
    xmlSetProp(field, xmlText("optype"), xmlText("categorical"));
    xmlSetProp(field, xmlText("dataType"), xmlText("string"));
  }
  xmlNode* transformations =
      addPmmlChild(xmlDocGetRootElement(document.get()), "TransformationDictionary");
  for (const PmmlDiscretization& column : columns) {
    const std::size_t bins = column.binValues.size();
    // A column with n bins has n + 1 breaks, both ends included. Breaks 0, 10, 20 go with two bin
    // values.
    if (bins == 0 || column.breaks.size() != bins + 1)
      throwBadModelInput("The bins do not match their breaks.");
    xmlNode* field = addPmmlChild(transformations, "DerivedField");
    setPmmlAttribute(field, "name", "binned(" + toUtf8(column.colName) + ")");
    setPmmlAttribute(field, "optype", column.integerValues ? "ordinal" : "continuous");
    setPmmlAttribute(field, "dataType", column.integerValues ? "integer" : "double");
    xmlNode* discretize = addPmmlChild(field, "Discretize");
    setPmmlAttribute(discretize, "field", toUtf8(column.colName));
    // The outer breaks bound no bin but are the bins' own.
    for (const auto& [name, value] : {std::pair{"lowestBreak", column.breaks.front()},
                                      std::pair{"highestBreak", column.breaks.back()}}) {
      // Keeps the outermost breaks, 0 and 20 in the case of breaks 0, 10, 20, which the open-ended
      // intervals below do not show. Without them readDiscretizationPmml could not restore the
      // breaks.
      xmlNode* extension = addPmmlChild(discretize, "Extension");
      setPmmlAttribute(extension, "name", name);
      setPmmlAttribute(extension, "value", pmmlNumber(value));
    }
    for (std::size_t bin = 0; bin < bins; ++bin) {
      xmlNode* element = addPmmlChild(discretize, "DiscretizeBin");
      setPmmlAttribute(element, "binValue",
                       column.integerValues
                           ? std::to_string(static_cast<long long>(column.binValues[bin]))
                           : pmmlNumber(column.binValues[bin]));
      xmlNode* interval = addPmmlChild(element, "Interval");
      // The closure says which bin owns a value that lies on a break. With a break at 10,
      // openClosed puts 10 into the lower bin and closedOpen into the upper one.
      setPmmlAttribute(interval, "closure", column.leftOpen ? "openClosed" : "closedOpen");
      // The first bin has no left margin and the last no right one, so values beyond the outer
      // breaks still fall into an end bin. With breaks 0, 10, 20 the first interval is bounded by
      // 10 on the right and the second by 10 on the left.
      if (bin > 0) setPmmlAttribute(interval, "leftMargin", pmmlNumber(column.breaks[bin]));
      if (bin + 1 < bins)
        setPmmlAttribute(interval, "rightMargin", pmmlNumber(column.breaks[bin + 1]));
    }
  }
  return serializedPmml(document.get());
}

namespace {

// The elements so named (Discretize, NormContinuous) of the DerivedFields
// of the document's TransformationDictionary; none when the document
// holds a model.
std::vector<const xmlNode*> pmmlDerivations(const XmlDocument& document, const char* name) {
  std::vector<const xmlNode*> found;
  // A model may hold transformations of its own, so a document with a model element is not treated
  // as one of bare transformations. An unreadable document, being null, gives an empty result as
  // well.
  if (!document || firstPmmlModel(document.get())) return found;
  const xmlNode* root = xmlDocGetRootElement(document.get());
  if (!isPmmlElement(root, "PMML")) return found;
  for (const xmlNode* dictionary : pmmlChildren(root, "TransformationDictionary")) {
    for (const xmlNode* field : pmmlChildren(dictionary, "DerivedField")) {
      for (const xmlNode* derivation : pmmlChildren(field, name)) found.push_back(derivation);
    }
  }
  return found;
}

// For a value that must be there: a missing Extension throws, unlike in pmmlExtension, which
// answers null.
double pmmlExtensionNumber(const xmlNode* parent, const char* name) {
  for (const xmlNode* extension : pmmlChildren(parent, "Extension")) {
    if (pmmlAttribute(extension, "name") == name) return pmmlAttributeNumber(extension, "value");
  }
  throwBadModelInput(std::string("The PMML bins lack their \"") + name + "\".");
}

}  // namespace

// The parsed document is a temporary that lives until the end of this expression, long enough to
// ask whether anything was found; the pointers in the result must not be kept. Text that is not
// XML answers false.
bool isDiscretizationPmml(const WString& text) {
  return !pmmlDerivations(parsedPmml(text), "Discretize").empty();
}

// Rebuilds each column's breaks from the lowest break, the right margin of each bin but the last,
// and the highest break. Bins that leave a gap, overlap or change their closure midway are
// refused.
std::vector<PmmlDiscretization> readDiscretizationPmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const std::vector<const xmlNode*> discretizations = pmmlDerivations(document, "Discretize");
  if (discretizations.empty()) throwBadModelInput("The PMML document holds no bins.");
  std::vector<PmmlDiscretization> columns;
  for (const xmlNode* discretize : discretizations) {
    PmmlDiscretization column;
    column.colName = widePmmlText(pmmlAttribute(discretize, "field"));
    // The type of the bins stands on the DerivedField, the parent of the Discretize element.
    column.integerValues = pmmlAttribute(discretize->parent, "dataType") == "integer";
    column.breaks.push_back(pmmlExtensionNumber(discretize, "lowestBreak"));
    const std::vector<const xmlNode*> bins = pmmlChildren(discretize, "DiscretizeBin");
    for (std::size_t bin = 0; bin < bins.size(); ++bin) {
      column.binValues.push_back(pmmlAttributeNumber(bins[bin], "binValue"));
      const xmlNode* interval = onlyPmmlChild(bins[bin], "Interval");
      const std::string closure = pmmlAttribute(interval, "closure");
      if (closure != "openClosed" && closure != "closedOpen")
        throwBadModelInput("The PMML bins are neither left-open nor right-open.");
      // The first bin settles the closure for the column, and the test below compares each bin
      // with it.
      if (bin == 0) column.leftOpen = closure == "openClosed";
      // Each inner break closes one bin and opens the next.
      const bool lowest = bin == 0, highest = bin + 1 == bins.size();
      // An end bin must lack its outer margin and an inner bin must have both; a single bin has
      // neither. For the others the left margin has to equal the last break collected, and the
      // comparison of doubles can be exact because both texts come from the same number.
      if (closure != (column.leftOpen ? "openClosed" : "closedOpen") ||
          lowest != pmmlAttribute(interval, "leftMargin").empty() ||
          highest != pmmlAttribute(interval, "rightMargin").empty() ||
          (!lowest && pmmlAttributeNumber(interval, "leftMargin") != column.breaks.back()))
        throwBadModelInput("The PMML bins do not follow one another.");
      // With lowest break 0 and a first right margin of 10 the list is now 0, 10; the next bin has
      // to start at 10.
      if (!highest) column.breaks.push_back(pmmlAttributeNumber(interval, "rightMargin"));
    }
    if (bins.empty()) throwBadModelInput("The PMML bins do not follow one another.");
    column.breaks.push_back(pmmlExtensionNumber(discretize, "highestBreak"));
    columns.push_back(std::move(column));
  }
  return columns;
}

// Answers the model's element name, such as "TreeModel", or an empty text when the text is not XML
// or holds no model. It does not throw, so it can be used to find out what a text is.
WString pmmlModelKind(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = document ? firstPmmlModel(document.get()) : nullptr;
  return model ? widePmmlText(reinterpret_cast<const char*>(model->name)) : WString();
}

// Like pmmlModelKind, an empty text stands for no model, but also for a model without a function
// name.
WString pmmlFunctionName(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = document ? firstPmmlModel(document.get()) : nullptr;
  return model ? widePmmlText(pmmlAttribute(model, "functionName")) : WString();
}

namespace {

// A document of derived fields alone (bins or rescalings): the transformation
// and the data dictionary's fields; a document of other derived fields, or
// of none, throws.
PmmlSummary transformationSummary(const XmlDocument& document) {
  PmmlSummary summary;
  // A null document yields no derivations of either kind and so ends in the error below, which
  // lets readPmmlSummary pass on an unparsed text. Bins are looked for first and win when a
  // document has both.
  if (!pmmlDerivations(document, "Discretize").empty()) {
    summary.algorithm = Kelvo::ModelAlgorithm::BINNING;
  } else if (!pmmlDerivations(document, "NormContinuous").empty()) {
    summary.algorithm = Kelvo::ModelAlgorithm::RESCALING;
  } else {
    throwBadModelInput("The text is no PMML model document.");
  }
  summary.modelKind = L"TransformationDictionary";
  summary.functionName = Kelvo::ModelType::TRANSFORMATION;
  for (const xmlNode* dictionary :
       pmmlChildren(xmlDocGetRootElement(document.get()), "DataDictionary")) {
    for (const xmlNode* field : pmmlChildren(dictionary, "DataField")) {
      summary.fieldNames.push_back(widePmmlText(pmmlAttribute(field, "name")));
      summary.fieldTypes.push_back(widePmmlText(pmmlAttribute(field, "dataType")));
    }
  }
  return summary;
}

}  // namespace

// Describes a document without building the model, whatever its kind. A text without a model
// element is handed to transformationSummary, which either finds bins or rescalings or throws.
PmmlSummary readPmmlSummary(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = document ? firstPmmlModel(document.get()) : nullptr;
  if (!model) return transformationSummary(document);
  PmmlSummary summary;
  summary.modelKind = widePmmlText(reinterpret_cast<const char*>(model->name));
  summary.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  summary.functionName = widePmmlText(pmmlAttribute(model, "functionName"));
  const std::string algorithm = pmmlAttribute(model, "algorithmName");
  // Not each kind of model names its algorithm; the element name then stands in for it.
  summary.algorithm = algorithm.empty() ? summary.modelKind : widePmmlText(algorithm);
  // Types stand in the data dictionary and roles in the mining schema, so the types are gathered
  // by name first and joined to the fields below.
  std::map<std::string, std::string> dataTypes;
  for (const xmlNode* dictionary :
       pmmlChildren(xmlDocGetRootElement(document.get()), "DataDictionary")) {
    for (const xmlNode* field : pmmlChildren(dictionary, "DataField"))
      dataTypes[pmmlAttribute(field, "name")] = pmmlAttribute(field, "dataType");
  }
  for (const xmlNode* schema : pmmlChildren(model, "MiningSchema")) {
    for (const xmlNode* field : pmmlChildren(schema, "MiningField")) {
      const std::string name = pmmlAttribute(field, "name");
      const std::string usage = pmmlAttribute(field, "usageType");
      // A field with another role, such as "group", goes into neither list. If several fields are
      // targets, the last one is kept.
      if (usage == "target" || usage == "predicted") {
        summary.targetName = widePmmlText(name);
      } else if (usage.empty() || usage == "active") {
        summary.fieldNames.push_back(widePmmlText(name));
        // A field that the dictionary does not list gets an empty type, since operator[] then
        // makes an empty entry. Names and types thus stay parallel.
        summary.fieldTypes.push_back(widePmmlText(dataTypes[name]));
      }
    }
  }
  return summary;
}

namespace {

// The name a rescaled column goes by: "age" becomes "normalized(age)". The derived fields and the
// renamed references must both use it, or the model would refer to a field that does not exist.
std::string normalizedFieldName(const std::string& name) { return "normalized(" + name + ")"; }

// One DerivedField "normalized(NAME)" per column: a NormContinuous line
// through two points, the center mapping to 0 and center + scale to 1.
void addNormalizedFields(xmlNode* parent, const PmmlNormalization& normalization) {
  // Centers and scales are indexed alongside the column names below, so their sizes are checked
  // before anything is written.
  if (normalization.centers.size() != normalization.colNames.size() ||
      normalization.scales.size() != normalization.colNames.size())
    throwBadModelInput("The rescalings do not match their columns.");
  for (std::size_t col = 0; col < normalization.colNames.size(); ++col) {
    const std::string name = toUtf8(normalization.colNames[col]);
    xmlNode* derived = addPmmlChild(parent, "DerivedField");
    setPmmlAttribute(derived, "name", normalizedFieldName(name));
    setPmmlAttribute(derived, "optype", "continuous");
    setPmmlAttribute(derived, "dataType", "double");
    xmlNode* norm = addPmmlChild(derived, "NormContinuous");
    setPmmlAttribute(norm, "field", name);
    // With center 10 and scale 4 the points are (10, 0) and (14, 1), so an input of 12 maps to
    // 0.5, the same as (12 - 10) / 4.
    xmlNode* low = addPmmlChild(norm, "LinearNorm");
    setPmmlAttribute(low, "orig", pmmlNumber(normalization.centers[col]));
    setPmmlAttribute(low, "norm", "0");
    xmlNode* high = addPmmlChild(norm, "LinearNorm");
    setPmmlAttribute(high, "orig",
                     pmmlNumber(normalization.centers[col] + normalization.scales[col]));
    setPmmlAttribute(high, "norm", "1");
  }
}

// Renames the attribute of every element below node that reads a rescaled
// column. The outermost model's schema keeps the raw columns; the models
// nested in its segments read the rescaled fields through their schemas.
void renameNormalizedFields(xmlNode* node, const std::vector<std::string>& names, bool outermost) {
  for (xmlNode* child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    // The outer schema names what a user supplies, so it keeps the raw columns.
    // LocalTransformations reads raw columns by definition and would refer to its own result if
    // renamed.
    if ((outermost && isPmmlElement(child, "MiningSchema")) ||
        isPmmlElement(child, "LocalTransformations"))
      continue;
    // Depending on the element, PMML refers to a field by "name" (NumericPredictor, MiningField)
    // or by "field" (SimplePredicate, FieldRef), so both are looked at. xmlSetProp overwrites the
    // old value.
    for (const char* attribute : {"name", "field"}) {
      const std::string value = pmmlAttribute(child, attribute);
      if (!value.empty() && std::find(names.begin(), names.end(), value) != names.end()) {
        xmlSetProp(child, xmlText(attribute), xmlText(normalizedFieldName(value).c_str()));
      }
    }
    // From the second level on, a MiningSchema belongs to a nested model, which receives the
    // already rescaled fields; passing false lets it be renamed.
    renameNormalizedFields(child, names, false);
  }
}

}  // namespace

// Makes a model that was fitted on rescaled columns accept raw ones: references to the columns
// inside the model are renamed, and derived fields that compute the renamed columns are added to
// it. The rest of the model is left as it was.
WString normalizedPmml(const WString& modelPmml, const PmmlNormalization& normalization) {
  XmlDocument document = parsedPmml(modelPmml);
  xmlNode* model = document ? const_cast<xmlNode*>(firstPmmlModel(document.get())) : nullptr;
  if (!model) throwBadModelInput("The model's PMML document has no model element.");
  std::vector<std::string> names;
  for (const WString& name : normalization.colNames) names.push_back(toUtf8(name));
  renameNormalizedFields(model, names, true);
  // Created in the model's namespace, which the derived fields below inherit. It is not part of
  // the tree until it is linked in further down.
  xmlNode* transformations = xmlNewNode(model->ns, xmlText("LocalTransformations"));
  addNormalizedFields(transformations, normalization);
  // After the MiningSchema (and its Output, when present), as PMML orders
  // a model's children.
  xmlNode* before = model->children;
  while (before && !isPmmlElement(before, "MiningSchema")) before = before->next;
  // An Output right after the schema, as marginChainPmml writes it, moves the insertion point
  // behind it. xmlNextElementSibling steps over whitespace, which next would not.
  if (before && before->next && isPmmlElement(xmlNextElementSibling(before), "Output"))
    before = xmlNextElementSibling(before);
  if (before) {
    xmlAddNextSibling(before, transformations);
  } else {
    // Without a MiningSchema there is nothing to follow, so the element goes to the end.
    xmlAddChild(model, transformations);
  }
  return serializedPmml(document.get());
}

// The rescalings alone, without a model. The name of the method is not visible from the lines
// themselves, so it is kept in an Extension beside the derived fields, and readNormalizationPmml
// insists on it.
WString normalizationPmml(const PmmlNormalization& normalization) {
  XmlDocument document = pmmlSkeleton(normalization.colNames, nullptr, nullptr, nullptr);
  xmlNode* transformations =
      addPmmlChild(xmlDocGetRootElement(document.get()), "TransformationDictionary");
  xmlNode* method = addPmmlChild(transformations, "Extension");
  setPmmlAttribute(method, "name", "method");
  setPmmlAttribute(method, "value", toUtf8(normalization.method));
  addNormalizedFields(transformations, normalization);
  return serializedPmml(document.get());
}

bool isNormalizationPmml(const WString& text) {
  return !pmmlDerivations(parsedPmml(text), "NormContinuous").empty();
}

PmmlNormalization readNormalizationPmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const std::vector<const xmlNode*> norms = pmmlDerivations(document, "NormContinuous");
  if (norms.empty()) throwBadModelInput("The PMML document holds no rescalings.");
  PmmlNormalization normalization;
  // From a NormContinuous the parent is its DerivedField and the next parent the
  // TransformationDictionary, where the method's Extension sits.
  for (const xmlNode* extension : pmmlChildren(norms.front()->parent->parent, "Extension")) {
    if (pmmlAttribute(extension, "name") == "method")
      normalization.method = widePmmlText(pmmlAttribute(extension, "value"));
  }
  if (normalization.method.empty())
    throwBadModelInput("The PMML rescalings lack their \"method\".");
  for (const xmlNode* norm : norms) {
    double slope = 0.0, shift = 0.0;
    readPmmlInputNorm(norm, slope, shift);
    // A scale has to be positive, so the line must rise. The negated comparison also rejects a NaN
    // slope, and the second test an infinite one.
    if (!(slope > 0.0) || !std::isfinite(slope))
      throwBadModelInput("A PMML rescaling does not rise.");
    normalization.colNames.push_back(widePmmlText(pmmlAttribute(norm, "field")));
    // norm = slope x + shift = (x - center) / scale.
    normalization.scales.push_back(1.0 / slope);
    // Inverts the line: slope 0.25 and shift -2.5 give scale 4 and center 10. As the numbers pass
    // through a slope, their last digits may differ from the ones that were written.
    normalization.centers.push_back(-shift / slope);
  }
  return normalization;
}

namespace {

// A string Array's text: each value in double quotes, a quote or a
// backslash within escaped by a backslash.
std::string quotedPmmlStrings(const StringVector& values) {
  // Quotes let a value hold blanks. The two values a"b and c d become "a\"b" "c d", which
  // pmmlStringArray splits into the same two values. Escaping the backslash as well keeps a value
  // that ends in one from swallowing its closing quote.
  std::string text;
  for (const WString& value : values) {
    if (!text.empty()) text += ' ';
    text += '"';
    for (char c : toUtf8(value)) {
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    text += '"';
  }
  return text;
}

// The values of a string Array (quoted as quotedPmmlStrings writes them,
// or bare words), as many as its "n" says.
StringVector pmmlStringArray(const xmlNode* array) {
  xmlChar* content = xmlNodeGetContent(array);
  const std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  StringVector values;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at == text.size()) break;
    std::string value;
    // Within quotes, blanks belong to the value and a backslash makes the next character literal.
    // The bound on at + 1 keeps a backslash at the very end of the text from being followed past
    // it.
    if (text[at] == '"') {
      for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\' && at + 1 < text.size()) ++at;
        value += text[at];
      }
      // Reaching the end here means that no closing quote was found; otherwise the step below
      // moves past it to the next value.
      if (at == text.size()) throwBadModelInput("A PMML string array has an unclosed quote.");
      ++at;
    } else {
      while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
        value += text[at++];
    }
    values.push_back(widePmmlText(value));
  }
  // Compares with n, so a lost or wrongly split term is noticed before positions in the vocabulary
  // are used.
  if (values.size() != static_cast<std::size_t>(pmmlAttributeCount(array, "n")))
    throwBadModelInput("A PMML string array does not hold its number of values.");
  return values;
}

// The model's Extension so named, or none.
const xmlNode* pmmlExtension(const xmlNode* model, const char* name) {
  // Answers null when absent, as the text model's extensions are optional; the first one of the
  // name counts.
  for (const xmlNode* extension : pmmlChildren(model, "Extension")) {
    if (pmmlAttribute(extension, "name") == name) return extension;
  }
  return nullptr;
}

// The values of the model's Extension so named: one per term, or none
// when the model has no such Extension.
std::vector<double> pmmlTermValues(const xmlNode* model, const char* name, std::size_t terms) {
  const xmlNode* extension = pmmlExtension(model, name);
  // Absent and present are different cases: no Extension gives an empty list, while one that is
  // there must have a value for each term of the vocabulary.
  if (!extension) return {};
  std::vector<double> values = pmmlArrayUnder(extension);
  if (values.size() != terms)
    throwBadModelInput(std::string("The PMML text model's \"") + name +
                       "\" does not match its vocabulary.");
  return values;
}

// A Matrix of one row per term under the Extension.
void addPmmlTermMatrix(xmlNode* extension, const std::vector<std::vector<double>>& rows) {
  // Needs at least one row, as the width is taken from the first; textModelPmml calls it for
  // non-empty lists only. The rows have to be equally long, since pmmlTermMatrix checks each
  // against nbCols.
  xmlNode* matrix = addPmmlChild(extension, "Matrix");
  setPmmlAttribute(matrix, "nbRows", std::to_string(rows.size()));
  setPmmlAttribute(matrix, "nbCols", std::to_string(rows.front().size()));
  for (const std::vector<double>& row : rows) addPmmlRealArray(matrix, row);
}

// The rows of the Matrix under the model's Extension so named: one per
// term, or none when the model has no such Extension.
std::vector<std::vector<double>> pmmlTermMatrix(const xmlNode* model, const char* name,
                                                std::size_t terms) {
  const xmlNode* extension = pmmlExtension(model, name);
  if (!extension) return {};
  const xmlNode* matrix = onlyPmmlChild(extension, "Matrix");
  const auto columns = static_cast<std::size_t>(pmmlAttributeCount(matrix, "nbCols"));
  std::vector<std::vector<double>> rows;
  for (const xmlNode* row : pmmlChildren(matrix, "Array"))
    rows.push_back(pmmlRealArray(row, columns));
  // The rows found and the number stated must both equal the size of the vocabulary. Row i belongs
  // to term i, so a shifted or missing row would give a term the values of another.
  if (rows.size() != terms ||
      static_cast<std::size_t>(pmmlAttributeCount(matrix, "nbRows")) != terms)
    throwBadModelInput(std::string("The PMML text model's \"") + name +
                       "\" does not match its vocabulary.");
  return rows;
}

}  // namespace

// The model's input is either one categorical field "document" holding the text, or one numeric
// field per term. documentField selects between them, and readTextModelPmml infers it again from
// the mining schema.
WString textModelPmml(const PmmlTextModel& text) {
  const StringVector fields = text.documentField ? StringVector{L"document"} : text.terms;
  XmlDocument document =
      text.documentField ? pmmlSkeleton(fields, nullptr, nullptr, nullptr, "categorical", "string")
                         : pmmlSkeleton(fields, nullptr, nullptr, nullptr);
  xmlNode* model =
      addPmmlModel(document.get(), "TextModel", text.modelName, "mixed", fields, nullptr);
  setPmmlAttribute(model, "algorithmName", toUtf8(text.algorithm));
  setPmmlAttribute(model, "numberOfTerms", std::to_string(text.terms.size()));
  setPmmlAttribute(model, "numberOfDocuments", std::to_string(text.numDocuments));
  // Taken now, while the schema is still the model's first child; once Extensions are put before
  // it, model->children is one of them.
  xmlNode* schema = model->children;
  // Extensions come first within a model element.
  const auto addExtension = [&](const char* name) {
    // The Extension is appended so that it takes over the model's namespace, then unlinked and put
    // right before the schema. As each goes directly before the schema, the Extensions keep the
    // order in which they are added.
    xmlNode* extension = addPmmlChild(model, "Extension");
    xmlUnlinkNode(extension);
    xmlAddPrevSibling(schema, extension);
    setPmmlAttribute(extension, "name", name);
    return extension;
  };
  if (!text.documentFrequencies.empty())
    addPmmlRealArray(addExtension("documentFrequencies"), text.documentFrequencies, "int");
  if (!text.idf.empty()) addPmmlRealArray(addExtension("idf"), text.idf);
  if (!text.termRules.empty())
    setPmmlAttribute(addExtension("termRules"), "value", toUtf8(text.termRules));
  if (!text.singularValues.empty())
    addPmmlRealArray(addExtension("singularValues"), text.singularValues);
  if (!text.termTotals.empty()) addPmmlTermMatrix(addExtension("termTotals"), text.termTotals);
  if (!text.termConcepts.empty())
    addPmmlTermMatrix(addExtension("termConceptMatrix"), text.termConcepts);
  xmlNode* dictionary = addPmmlChild(model, "TextDictionary");
  // The vocabulary is the key to everything stored per term: the extensions and matrices refer to
  // terms by their position in this list.
  const std::string terms = quotedPmmlStrings(text.terms);
  xmlNode* array = xmlNewTextChild(dictionary, nullptr, xmlText("Array"), xmlText(terms.c_str()));
  setPmmlAttribute(array, "n", std::to_string(text.terms.size()));
  setPmmlAttribute(array, "type", "string");
  // The documents the model was fitted on are not stored. An empty corpus and a matrix of 0 rows
  // take their places, with the number of columns still telling the size of the vocabulary.
  addPmmlChild(model, "TextCorpus");
  xmlNode* corpusMatrix = addPmmlChild(addPmmlChild(model, "DocumentTermMatrix"), "Matrix");
  setPmmlAttribute(corpusMatrix, "nbRows", "0");
  setPmmlAttribute(corpusMatrix, "nbCols", std::to_string(text.terms.size()));
  xmlNode* normalization = addPmmlChild(model, "TextModelNormalization");
  setPmmlAttribute(normalization, "localTermWeights", text.localTermWeights);
  setPmmlAttribute(normalization, "globalTermWeights", text.globalTermWeights);
  setPmmlAttribute(normalization, "documentNormalization", text.documentNormalization);
  return serializedPmml(document.get());
}

// Relies on pmmlModelKind answering an empty text for unreadable input, which compares unequal
// here, so no exception is raised.
bool isTextModelPmml(const WString& text) { return pmmlModelKind(text) == L"TextModel"; }

PmmlTextModel readTextModelPmml(const WString& text) {
  const XmlDocument document = parsedPmml(text);
  const xmlNode* model = pmmlModelElement(document, "TextModel");
  PmmlTextModel read;
  read.modelName = widePmmlText(pmmlAttribute(model, "modelName"));
  read.algorithm = widePmmlText(pmmlAttribute(model, "algorithmName"));
  // The vocabulary is read before anything else of substance, because the lengths of the optional
  // lists and matrices are checked against it.
  read.terms = pmmlStringArray(onlyPmmlChild(onlyPmmlChild(model, "TextDictionary"), "Array"));
  const std::size_t numTerms = read.terms.size();
  if (static_cast<std::size_t>(pmmlAttributeCount(model, "numberOfTerms")) != numTerms)
    throwBadModelInput("The PMML text model's number of terms does not match its vocabulary.");
  read.numDocuments = static_cast<std::size_t>(pmmlAttributeCount(model, "numberOfDocuments"));
  StringVector fields;
  for (const xmlNode* field : pmmlChildren(onlyPmmlChild(model, "MiningSchema"), "MiningField"))
    fields.push_back(widePmmlText(pmmlAttribute(field, "name")));
  // A schema with the one field "document" means that the model takes texts; otherwise its fields
  // have to be the terms themselves, in the same order.
  read.documentField = fields == StringVector{L"document"};
  if (!read.documentField && fields != read.terms)
    throwBadModelInput("The PMML text model's fields are neither one document nor its terms.");
  // Absent attributes take PMML's defaults.
  const xmlNode* normalization = onlyPmmlChild(model, "TextModelNormalization");
  // Reads one weighting attribute, putting in the default for an absent one and accepting only the
  // listed names. knownPmmlName returns one of the literals passed here, so the pointers kept in
  // the result do not depend on the document.
  const auto weighting = [&](const char* attribute, const char* fallback,
                             std::initializer_list<const char*> names) {
    const std::string name = pmmlAttribute(normalization, attribute);
    return knownPmmlName(name.empty() ? fallback : name, names, attribute);
  };
  read.localTermWeights =
      weighting("localTermWeights", "termFrequency",
                {"termFrequency", "binary", "logarithmic", "augmentedNormalizedTermFrequency"});
  read.globalTermWeights =
      weighting("globalTermWeights", "inverseDocumentFrequency",
                {"inverseDocumentFrequency", "none", "GFIDF", "normal", "probabilisticInverse"});
  read.documentNormalization = weighting("documentNormalization", "cosine", {"cosine", "none"});
  read.documentFrequencies = pmmlTermValues(model, "documentFrequencies", numTerms);
  read.idf = pmmlTermValues(model, "idf", numTerms);
  if (const xmlNode* rules = pmmlExtension(model, "termRules"))
    read.termRules = widePmmlText(pmmlAttribute(rules, "value"));
  // Not checked against the vocabulary like the other lists, as there is no singular value per
  // term; the Array's own count is still verified.
  if (const xmlNode* values = pmmlExtension(model, "singularValues"))
    read.singularValues = pmmlArrayUnder(values);
  read.termTotals = pmmlTermMatrix(model, "termTotals", numTerms);
  read.termConcepts = pmmlTermMatrix(model, "termConceptMatrix", numTerms);
  return read;
}

}  // namespace Vexaro
