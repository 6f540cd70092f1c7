// Utils: names, addresses and text.
#include "Utils.hpp"

#include <cstdlib>
#include <cstring>

// Takes at most two initials, whatever letterCount says: "john.doe smith" splits at dots and
// spaces, and with a count of 2 gives "JD". A name made only of separators gives an empty string.
QString Utils::getInitials(const QString &username, int letterCount) {
	if (username.isEmpty()) return QString();
	static const QRegularExpression separators(QStringLiteral("[\\s\\.]+"));
	const QStringList words = username.split(separators, Qt::SkipEmptyParts);
	if (words.isEmpty()) return QString();
	// One character is one code point, two UTF-16 units outside the basic plane (emoji).
	const auto firstCharacter = [](const QString &word) { return word.left(word.at(0).isHighSurrogate() ? 2 : 1); };
	// A name that begins with an emoji is represented by its first character alone. The test needs
	// the whole code point, hence toUcs4 and not the first QChar.
	if (codepointIsEmoji(username.toUcs4().front())) return firstCharacter(words.first());
	QString initials = firstCharacter(words.first());
	if (letterCount > 1 && words.size() > 1) initials += firstCharacter(words.at(1));
	return QLocale().toUpper(initials);
}

QString Utils::getGivenNameFromFullName(const QString &fullName) {
	if (fullName.isEmpty()) return QString();
	return fullName.split(QLatin1Char(' ')).first();
}

// Complements getGivenNameFromFullName, splitting at the same first space: "Anna Maria Lee" gives
// "Anna" there and "Maria Lee" here. A single word has no family name.
QString Utils::getFamilyNameFromFullName(const QString &fullName) {
	if (fullName.isEmpty()) return QString();
	QStringList parts = fullName.split(QLatin1Char(' '));
	parts.removeFirst();
	return parts.join(QLatin1Char(' '));
}

QString Utils::getUsername(const QString &address) {
	QString username = address;
	if (username.startsWith(QLatin1String("sip:"))) username.remove(QLatin1String("sip:"));
	// The last "@" separates the host, so "a@b@host" gives "a@b"; a text without "@" is returned
	// whole.
	const int at = username.lastIndexOf(QLatin1Char('@'));
	return at < 0 ? username : username.left(at);
}

// Accepts "bob" or "sip:bob" but not "bob@host", because "@" is not among the permitted
// characters.
bool Utils::isUsername(const QString &txt) {
	static const QRegularExpression username(QStringLiteral("^(<?sips?:)?[a-zA-Z0-9+_.\\-]+>?$"));
	return username.match(txt).hasMatch();
}

// The first address containing the filter wins, so list order matters. The comparison is
// case-sensitive.
QString
Utils::getAddressToDisplay(const QVariantList &addressList, const QString &filter, const QString &defaultAddress) {
	if (filter.isEmpty()) return defaultAddress;
	for (const auto &entry : addressList) {
		const QString address = friendAddressOf(entry);
		if (address.contains(filter)) return address;
	}
	return defaultAddress;
}

// The English name from Qt is itself the translation key, so a country without a translation
// appears in English.
QString Utils::getCountryName(QLocale::Country country) {
	return tr(QLocale::territoryToString(country).toUtf8().constData());
}

QString Utils::boldTextPart(const QString &text, const QString &part) {
	// Names and addresses come from peers: escaped, they cannot add markup (remote images, links) of their own.
	return boldTextPart(text, part, [](const QString &piece) { return piece.toHtmlEscaped(); });
}

// The split is done on the raw text and the escaping afterwards, piece by piece. Escaping first
// would let a search match inside an entity: for "Tom & Amy" and "Am" it would hit "&amp;". Here
// the pieces "Tom & " and "y" give "Tom &amp; <b>Am</b>y". Empty pieces are kept so that a match
// at either end still gets its tags.
QString Utils::boldTextPart(const QString &text, const QString &part, QString (*escape)(const QString &)) {
	if (part.isEmpty() || !text.contains(part, Qt::CaseInsensitive)) return escape(text);
	QStringList pieces = text.split(part, Qt::KeepEmptyParts, Qt::CaseInsensitive);
	for (auto &piece : pieces)
		piece = escape(piece);
	return pieces.join(QStringLiteral("<b>") + escape(part) + QStringLiteral("</b>"));
}

bool Utils::codepointIsEmoji(uint code) {
	return (code >= 0x1F300 && code <= 0x1F64F) || (code >= 0x1F680 && code <= 0x1F77F) ||
	       (code >= 0x1F900 && code <= 0x1F9FF) || (code >= 0x1FA70 && code <= 0x1FAFF) ||
	       (code >= 0x2600 && code <= 0x27BF);
}

bool Utils::isOnlyEmojis(const QString &text) {
	if (text.isEmpty()) return false;
	// Working on code points keeps surrogate pairs whole. Codes up to 0x20 are skipped, which
	// allows spaces and line breaks between emojis.
	for (const uint code : text.toUcs4())
		if (code > 0x20 && !codepointIsEmoji(code)) return false;
	return true;
}

QString Utils::encodeEmojiToQmlRichFormat(const QString &body) {
	return body;
}

bool Utils::isEmptyMessage(const QString &message) {
	return message.trimmed().isEmpty();
}

bool Utils::isInteger(const QString &text) const {
	// ASCII digits only: the text is a code typed for the service, whose digits are 0 to 9.
	static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
	return digits.match(text).hasMatch();
}

// An invalid expression matches nothing. The match may lie anywhere in the text unless the
// expression is anchored.
bool Utils::stringMatchFormat(const QString &toMatch, const QRegularExpression &regExp) {
	return regExp.isValid() && regExp.match(toMatch).hasMatch();
}

QList<QVariant> Utils::append(const QList<QVariant> &a, const QList<QVariant> &b) {
	return a + b;
}

QStringList Utils::generateSecurityLettersArray(int arraySize, int correctIndex, const QString &correctCode) {
	if (arraySize <= 0) return {};
	const QString characters = tr("call_zrtp_token_verification_possible_characters");
	const int count = int(characters.size());
	// Never ask for more distinct decoys than the characters can make.
	const int decoys = qMin(arraySize - 1, count * count - 1);
	QStringList codes;
	while (codes.size() < decoys) {
		QString code;
		code += characters.at(std::rand() % count);
		code += characters.at(std::rand() % count);
		if (code != correctCode && !codes.contains(code)) codes.append(code);
	}
	// The index is clamped to the list: with 3 decoys, an index of 10 puts the correct code last,
	// at 3.
	codes.insert(qBound(0, correctIndex, int(codes.size())), correctCode);
	return codes;
}

QString Utils::redactAddresses(const QString &text) {
	// Credentials of provisioning servers ride in the user-info or the query of their address, or in the
	// Base64 form of a whole address in a configuration URI.
	static const QRegularExpression encodedConfiguration(QStringLiteral("(-config:fetch-config=)\\S+"));
	static const QRegularExpression query(QStringLiteral("\\?\\S*"));
	static const QRegularExpression userInfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://)[^/?#@\\s]*@"));
	QString redacted = text;
	redacted.replace(encodedConfiguration, QStringLiteral("\\1***"));
	redacted.replace(query, QStringLiteral("?***"));
	redacted.replace(userInfo, QStringLiteral("\\1***@"));
	return redacted;
}

// Finds the last occurrence by stepping back from the rightmost place where b still fits: "ab" in
// "ab-ab-c" is tried at offsets 5 and 4 and found at 3. An empty b matches at the end of a.
const char *Utils::rstrstr(const char *a, const char *b) {
	const size_t aLength = std::strlen(a);
	const size_t bLength = std::strlen(b);
	if (bLength > aLength) return nullptr;
	for (const char *at = a + (aLength - bLength);; --at) {
		if (std::strncmp(at, b, bLength) == 0) return at;
		// Tested before the step back, so the pointer never moves in front of a.
		if (at == a) return nullptr;
	}
}
