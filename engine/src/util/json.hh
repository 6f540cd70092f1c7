// A JSON value (RFC 8259) read from text by libre's decoder (numbers are read the same under every locale),
// plus the writer of the flat string objects the engine's requests send. Used by the account-manager service
// client.
#pragma once

#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaron {

class Json {
public:
	enum class Type { Null, Bool, Number, String, Array, Object };

	// The object or array the text holds; empty when it holds none or cannot be read (nesting deeper than
	// 100 levels is refused).
	static std::optional<Json> parse(const std::string &text);
	// {"name":"value",...} with every string escaped.
	static std::string object(const std::list<std::pair<std::string, std::string>> &members);
	static std::string quote(const std::string &text);

	Type type() const {
		return mType;
	}
	bool isObject() const {
		return mType == Type::Object;
	}
	bool isArray() const {
		return mType == Type::Array;
	}
	bool isString() const {
		return mType == Type::String;
	}
	bool isNumber() const {
		return mType == Type::Number;
	}
	// "" / 0 when the value has another type.
	const std::string &asString() const;
	double asNumber() const {
		return mType == Type::Number ? mNumber : 0;
	}
	const std::vector<Json> &items() const {
		return mItems;
	}
	const std::vector<std::pair<std::string, Json>> &members() const {
		return mMembers;
	}
	// Member of an object; a null value when absent or when this is not an object.
	const Json &operator[](const std::string &key) const;

private:
	friend struct JsonBuilder;
	Type mType = Type::Null;
	bool mBool = false;
	double mNumber = 0;
	std::string mString;
	std::vector<Json> mItems;
	std::vector<std::pair<std::string, Json>> mMembers;
};

} // namespace tessaron
