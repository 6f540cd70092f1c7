/*
 * Reads JSON text into a tree and writes flat objects of strings. For reading, parse() makes the
 * root and passes it to libre's decoder as the handlers' argument; the callbacks then add values
 * to the container their argument points at, and a nested container becomes the argument for its
 * own contents. Writing is separate and builds the text directly, with quote() escaping each name
 * and value.
 */
#include "util/json.hh"

#include <re.h>

#include <cstdio>

namespace tessaron {

// Builds a Json tree from libre's decoder callbacks: each container being read is the handlers' argument,
// and every nested one gets handlers of its own.
struct JsonBuilder {
	static constexpr unsigned MaxDepth = 100;

	static Json scalar(const struct json_value *value) {
		Json result;
		switch (value->type) {
			case JSON_STRING:
				result.mType = Json::Type::String;
				result.mString = value->v.str ? value->v.str : "";
				break;
			case JSON_INT:
				result.mType = Json::Type::Number;
				result.mNumber = static_cast<double>(value->v.integer);
				break;
			case JSON_DOUBLE:
				result.mType = Json::Type::Number;
				result.mNumber = value->v.dbl;
				break;
			case JSON_BOOL:
				result.mType = Json::Type::Bool;
				result.mBool = value->v.boolean;
				break;
			case JSON_NULL:
				// A new Json is already null.
				break;
		}
		return result;
	}

	// The slot a nested value goes to in the container being read: a member by name, or the next item.
	static Json &slot(void *arg, const char *name) {
		// The reference returned points into the container's vector and holds only until the next
		// value is added there. A nested container is filled before its parent grows again, so the
		// pointer kept in openContainer() stays good meanwhile.
		auto *container = static_cast<Json *>(arg);
		if (container->mType == Json::Type::Object) {
			container->mMembers.emplace_back(name ? name : "", Json());
			return container->mMembers.back().second;
		}
		container->mItems.emplace_back();
		return container->mItems.back();
	}

	static int openContainer(const char *name, struct json_handlers *handlers, Json::Type type) {
		Json &nested = slot(handlers->arg, name);
		nested.mType = type;
		handlers->arg = &nested;
		return 0;
	}
	static int onObject(const char *name, unsigned, struct json_handlers *handlers) {
		return openContainer(name, handlers, Json::Type::Object);
	}
	static int onArray(const char *name, unsigned, struct json_handlers *handlers) {
		return openContainer(name, handlers, Json::Type::Array);
	}
	static int onMember(const char *name, const struct json_value *value, void *arg) {
		slot(arg, name) = scalar(value);
		return 0;
	}
	static int onItem(unsigned, const struct json_value *value, void *arg) {
		slot(arg, nullptr) = scalar(value);
		return 0;
	}
};

std::optional<Json> Json::parse(const std::string &text) {
	const auto first = text.find_first_not_of(" \t\r\n");
	if (first == std::string::npos || (text[first] != '{' && text[first] != '[')) return std::nullopt;
	Json root;
	// The root gets its type here because slot() needs it from the first callback on: it decides
	// between members and items. A text such as "12" was refused above, as its first character
	// opens no container.
	root.mType = text[first] == '{' ? Type::Object : Type::Array;
	if (json_decode(text.data(), text.size(), JsonBuilder::MaxDepth, &JsonBuilder::onObject, &JsonBuilder::onArray,
	                &JsonBuilder::onMember, &JsonBuilder::onItem, &root) != 0)
		return std::nullopt;
	return root;
}

std::string Json::quote(const std::string &text) {
	std::string out = "\"";
	for (char c : text) {
		switch (c) {
			case '"':
				out += "\\\"";
				break;
			case '\\':
				out += "\\\\";
				break;
			case '\n':
				out += "\\n";
				break;
			case '\r':
				out += "\\r";
				break;
			case '\t':
				out += "\\t";
				break;
			default:
				if (static_cast<unsigned char>(c) < 0x20) {
					char escaped[8];
					std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
					out += escaped;
				} else {
					out += c;
				}
		}
	}
	return out + "\"";
}

std::string Json::object(const std::list<std::pair<std::string, std::string>> &members) {
	std::string out = "{";
	// A size above 1 means a member already follows the brace, so a comma is due.
	for (const auto &[name, value] : members)
		out += (out.size() > 1 ? "," : "") + quote(name) + ":" + quote(value);
	return out + "}";
}

const std::string &Json::asString() const {
	static const std::string empty;
	return mType == Type::String ? mString : empty;
}

const Json &Json::operator[](const std::string &key) const {
	// Returning a shared null rather than failing lets lookups be chained through absent members.
	// With duplicate names, the first one wins.
	static const Json null;
	for (const auto &member : mMembers)
		if (member.first == key) return member.second;
	return null;
}

} // namespace tessaron
