// The grammars that find links and mentions in message text: internationalised resource identifiers (RFC 3987)
// and uniform resource identifiers (RFC 3986), both also starting with a bare "www.", and "@" mentions. The
// rich text of messages splits text with them; the expressions are compiled once for the whole run.
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <utility>

class UriTools {
public:
	// Pieces of a text in order, (true, match) or (false, text between matches); joined they give the text back.
	using Pieces = QList<std::pair<bool, QString>>;

	UriTools();

	static Pieces parseIri(const QString &text);
	static Pieces parseUri(const QString &text);
	static Pieces parseMention(const QString &text);
	// The split itself; `regex` must never match an empty piece.
	static Pieces parse(const QString &text, QRegularExpression regex);

private:
	void initRegularExpressions();

	QRegularExpression mIriRegularExpression;
	QRegularExpression mUriRegularExpression;
	QRegularExpression mMentionRegularExpression;
};
