#include "util/json.hh"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tessaron {

class JsonReader {
public:
	explicit JsonReader(const std::string &text) : mText(text) {}

	bool read(Json &value) {
		return parseValue(value, 0) && (skipSpace(), mPos == mText.size());
	}

private:
	static constexpr int MaxDepth = 100;

	void skipSpace() {
		while (mPos < mText.size() &&
		       (mText[mPos] == ' ' || mText[mPos] == '\t' || mText[mPos] == '\n' || mText[mPos] == '\r'))
			++mPos;
	}

	bool literal(const char *word) {
		const std::string expected(word);
		if (mText.compare(mPos, expected.size(), expected) != 0) return false;
		mPos += expected.size();
		return true;
	}

	bool parseValue(Json &value, int depth) {
		if (depth > MaxDepth) return false;
		skipSpace();
		if (mPos >= mText.size()) return false;
		const char c = mText[mPos];
		if (c == '{') return parseObject(value, depth);
		if (c == '[') return parseArray(value, depth);
		if (c == '"') {
			value.mType = Json::Type::String;
			return parseString(value.mString);
		}
		if (c == 't' || c == 'f') {
			value.mType = Json::Type::Bool;
			value.mBool = c == 't';
			return literal(c == 't' ? "true" : "false");
		}
		if (c == 'n') {
			value.mType = Json::Type::Null;
			return literal("null");
		}
		return parseNumber(value);
	}

	bool parseNumber(Json &value) {
		const size_t start = mPos;
		if (mPos < mText.size() && mText[mPos] == '-') ++mPos;
		const size_t digits = mPos;
		while (mPos < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mPos])))
			++mPos;
		if (mPos == digits) return false;
		if (mPos < mText.size() && mText[mPos] == '.') {
			const size_t fraction = ++mPos;
			while (mPos < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mPos])))
				++mPos;
			if (mPos == fraction) return false;
		}
		if (mPos < mText.size() && (mText[mPos] == 'e' || mText[mPos] == 'E')) {
			++mPos;
			if (mPos < mText.size() && (mText[mPos] == '+' || mText[mPos] == '-')) ++mPos;
			const size_t exponent = mPos;
			while (mPos < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mPos])))
				++mPos;
			if (mPos == exponent) return false;
		}
		value.mType = Json::Type::Number;
		value.mNumber = std::strtod(mText.substr(start, mPos - start).c_str(), nullptr);
		return true;
	}

	bool hex4(unsigned &code) {
		if (mPos + 4 > mText.size()) return false;
		code = 0;
		for (int i = 0; i < 4; ++i) {
			const char c = mText[mPos++];
			code <<= 4;
			if (c >= '0' && c <= '9')
				code |= static_cast<unsigned>(c - '0');
			else if (c >= 'a' && c <= 'f')
				code |= static_cast<unsigned>(c - 'a' + 10);
			else if (c >= 'A' && c <= 'F')
				code |= static_cast<unsigned>(c - 'A' + 10);
			else
				return false;
		}
		return true;
	}

	static void appendUtf8(std::string &out, unsigned code) {
		if (code < 0x80) {
			out += static_cast<char>(code);
		} else if (code < 0x800) {
			out += static_cast<char>(0xC0 | (code >> 6));
			out += static_cast<char>(0x80 | (code & 0x3F));
		} else if (code < 0x10000) {
			out += static_cast<char>(0xE0 | (code >> 12));
			out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
			out += static_cast<char>(0x80 | (code & 0x3F));
		} else {
			out += static_cast<char>(0xF0 | (code >> 18));
			out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
			out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
			out += static_cast<char>(0x80 | (code & 0x3F));
		}
	}

	bool parseString(std::string &out) {
		++mPos; // opening quote
		while (mPos < mText.size()) {
			const char c = mText[mPos++];
			if (c == '"') return true;
			if (static_cast<unsigned char>(c) < 0x20) return false;
			if (c != '\\') {
				out += c;
				continue;
			}
			if (mPos >= mText.size()) return false;
			const char escaped = mText[mPos++];
			switch (escaped) {
				case '"':
				case '\\':
				case '/':
					out += escaped;
					break;
				case 'b':
					out += '\b';
					break;
				case 'f':
					out += '\f';
					break;
				case 'n':
					out += '\n';
					break;
				case 'r':
					out += '\r';
					break;
				case 't':
					out += '\t';
					break;
				case 'u': {
					unsigned code;
					if (!hex4(code)) return false;
					if (code >= 0xD800 && code < 0xDC00) {
						unsigned low;
						if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
						code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
					} else if (code >= 0xDC00 && code < 0xE000) {
						return false;
					}
					appendUtf8(out, code);
					break;
				}
				default:
					return false;
			}
		}
		return false;
	}

	bool parseArray(Json &value, int depth) {
		value.mType = Json::Type::Array;
		++mPos;
		skipSpace();
		if (mPos < mText.size() && mText[mPos] == ']') return ++mPos, true;
		for (;;) {
			Json item;
			if (!parseValue(item, depth + 1)) return false;
			value.mItems.push_back(std::move(item));
			skipSpace();
			if (mPos >= mText.size()) return false;
			if (mText[mPos] == ']') return ++mPos, true;
			if (mText[mPos++] != ',') return false;
		}
	}

	bool parseObject(Json &value, int depth) {
		value.mType = Json::Type::Object;
		++mPos;
		skipSpace();
		if (mPos < mText.size() && mText[mPos] == '}') return ++mPos, true;
		for (;;) {
			skipSpace();
			std::string key;
			if (mPos >= mText.size() || mText[mPos] != '"' || !parseString(key)) return false;
			skipSpace();
			if (mPos >= mText.size() || mText[mPos++] != ':') return false;
			Json member;
			if (!parseValue(member, depth + 1)) return false;
			value.mMembers.emplace_back(std::move(key), std::move(member));
			skipSpace();
			if (mPos >= mText.size()) return false;
			if (mText[mPos] == '}') return ++mPos, true;
			if (mText[mPos++] != ',') return false;
		}
	}

	const std::string &mText;
	size_t mPos = 0;
};

std::optional<Json> Json::parse(const std::string &text) {
	Json value;
	if (!JsonReader(text).read(value)) return std::nullopt;
	return value;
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
	for (const auto &[name, value] : members)
		out += (out.size() > 1 ? "," : "") + quote(name) + ":" + quote(value);
	return out + "}";
}

const std::string &Json::asString() const {
	static const std::string empty;
	return mType == Type::String ? mString : empty;
}

const Json &Json::operator[](const std::string &key) const {
	static const Json null;
	for (const auto &member : mMembers)
		if (member.first == key) return member.second;
	return null;
}

} // namespace tessaron
