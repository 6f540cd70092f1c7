// Helpers over libxml2 trees and for writing XML text by hand.
#pragma once

#include <string>

#include <libxml/tree.h>

namespace tessaron {
namespace xml {

// Escapes the five XML special characters, and line ends and tabs, for element content and attribute values.
std::string escape(const std::string &text);
// The attribute's value, "" when absent.
std::string attribute(xmlNode *node, const char *name);
// The attribute's value in the given namespace (e.g. xml:lang), "" when absent.
std::string attribute(xmlNode *node, const char *name, const char *ns);
// The element's text content, "" when none.
std::string content(xmlNode *node);
bool isElement(xmlNode *node, const char *name);
// An element with this local name in this namespace.
bool isElement(xmlNode *node, const char *ns, const char *name);
// Parses a document without network access or error output; null when not well-formed or when it declares a
// document type (a DTD may declare entities that expand to any size: none is read). declaresType, when
// given, tells the second case.
xmlDoc *parse(const std::string &text, bool *declaresType = nullptr);

} // namespace xml
} // namespace tessaron
