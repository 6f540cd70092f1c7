// ToolModel: message text as rich text.
#include "ToolModel.hpp"

#include <QColor>

#include <tessaron/address.hh>
#include <tessaron/conference.hh>

#include "tool/UriTools.hpp"
#include "tool/Utils.hpp"

namespace {
// Links and mentions share one colour.
const QString &linkColor() {
	static const QString color = QColor(QStringLiteral("#4AA8FF")).name();
	return color;
}

// Text from outside (peers, stored messages) as rich text: none of it can become markup. The invisible
// separator before "<" keeps the view from reading what follows as a tag of its own.
QString escapeText(const QString &text) {
	QString escaped;
	escaped.reserve(text.size() + 16);
	for (const QChar character : text) {
		switch (character.unicode()) {
			case '&':
				escaped += QLatin1String("&amp;");
				break;
			case '<':
				escaped += QChar(0x2063);
				escaped += QLatin1String("&lt;");
				break;
			case '>':
				escaped += QLatin1String("&gt;");
				break;
			case '"':
				escaped += QLatin1String("&quot;");
				break;
			case '\n':
				escaped += QLatin1String("<br>");
				break;
			default:
				escaped += character;
		}
	}
	return escaped;
}

// The schemes a link may open: calls and the web, mail. Anything else (files, the program's own provisioning
// scheme, scripts) stays text.
bool isWebPrefixed(const QString &link) {
	return link.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

bool isOpenable(const QString &link) {
	if (isWebPrefixed(link)) return true;
	static const QStringList schemes = {"sip", "sips", "tel", "http", "https", "mailto"};
	const qsizetype colon = link.indexOf(QLatin1Char(':'));
	return colon > 0 && schemes.contains(link.left(colon), Qt::CaseInsensitive);
}

// Builds the rich text piece by piece: markup is only ever written around escaped text.
class RichText {
public:
	RichText(const QString &textPartToBold, const std::shared_ptr<tessaron::ChatRoom> &chatRoom) :
	    mTextPartToBold(textPartToBold) {
		if (chatRoom) mParticipants = chatRoom->getParticipants();
		mMentions = chatRoom != nullptr;
	}

	void appendLink(const QString &link) {
		flushText();
		const QString target = isWebPrefixed(link) ? QStringLiteral("http://") + link : link;
		appendAnchor(escapeText(target), link);
		mLastWasLink = true;
	}
	void appendText(const QString &text) {
		if (mLastWasLink && !text.startsWith(QLatin1Char(' '))) mText += QLatin1Char(' ');
		mText += text;
		mLastWasLink = false;
	}
	QString finish() {
		flushText();
		if (mLastWasLink) mResult += QLatin1Char(' ');
		return mResult;
	}

private:
	void flushText() {
		if (mText.isEmpty()) return;
		if (!mMentions) {
			appendVisible(mText);
		} else {
			for (const auto &[matched, piece] : UriTools::parseMention(mText)) {
				const auto address = matched ? mentionedAddress(piece.mid(1)) : nullptr;
				if (!address) {
					appendVisible(piece);
					continue;
				}
				appendAnchor(QStringLiteral("mention:") +
				                 escapeText(Utils::coreStringToAppString(address->asStringUriOnly())),
				             mentionText(address, piece));
			}
		}
		mText.clear();
	}
	void appendAnchor(const QString &escapedTarget, const QString &text) {
		mResult += QStringLiteral("<a style=\"color:") + linkColor() + QStringLiteral(";\" href=\"") + escapedTarget +
		           QStringLiteral("\">");
		appendVisible(text);
		mResult += QLatin1String("</a>");
	}
	void appendVisible(const QString &text) {
		mResult += Utils::boldTextPart(text, mTextPartToBold, escapeText);
	}
	// The address of the first participant with that user name (compared as written).
	std::shared_ptr<const tessaron::Address> mentionedAddress(const QString &username) const {
		const std::string wanted = Utils::appStringToCoreString(username);
		for (const auto &participant : mParticipants) {
			const auto address = participant ? participant->getAddress() : nullptr;
			if (address && address->getUsername() == wanted) return address;
		}
		return nullptr;
	}
	// "@" and the name of the participant's contact; the mention as written without a named contact.
	static QString mentionText(const std::shared_ptr<const tessaron::Address> &address, const QString &written) {
		const auto contact = ToolModel::findFriendByAddress(address);
		const auto contactAddress = contact ? contact->getAddress() : nullptr;
		const QString name =
		    contactAddress ? Utils::coreStringToAppString(contactAddress->getDisplayName()) : QString();
		return name.isEmpty() ? written : QStringLiteral("@") + name;
	}

	QString mTextPartToBold;
	std::list<std::shared_ptr<tessaron::Participant>> mParticipants;
	bool mMentions = false;
	bool mLastWasLink = false;
	// Plain text waiting for the mention pass.
	QString mText;
	QString mResult;
};
} // namespace

QString ToolModel::encodeTextToQmlRichFormat(const QString &text,
                                             const QString &textPartToBold,
                                             const QVariantMap &options,
                                             const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	RichText richText(textPartToBold, chatRoom);
	if (options.value(QStringLiteral("noLink")).toBool()) {
		richText.appendText(Utils::encodeEmojiToQmlRichFormat(text));
		return richText.finish();
	}
	for (const auto &[matched, piece] : UriTools::parseIri(text)) {
		if (matched && isOpenable(piece))
			richText.appendLink(piece);
		else
			richText.appendText(Utils::encodeEmojiToQmlRichFormat(piece));
	}
	return richText.finish();
}
