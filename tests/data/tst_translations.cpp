// The translation catalogues against the sources. lupdate reads the identifiers of the program's sources (C++ tr
// and translate, QML and JavaScript qsTr and qsTranslate, the QT_TR_NOOP markers) with their contexts; every one
// must have a text in each catalogue (English, French, German), and every call that fills its text in place must
// give as many arguments (.arg; .replace of "%1" counts too) as the English text has placeholders %1..%9.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "test-paths.hh"

namespace {

struct Location {
	QString file;
	int line = 0;
};

struct Message {
	QString context;
	QString id;
	bool numerus = false;
	QStringList texts; // the translation, or its plural forms; empty when it has none
	QList<Location> locations;
};

// The messages of a catalogue, by context and identifier. Locations are made absolute against the catalogue's
// folder.
QHash<QPair<QString, QString>, Message> readCatalogue(const QString &path) {
	QHash<QPair<QString, QString>, Message> messages;
	QFile file(path);
	if (!file.open(QIODevice::ReadOnly)) return messages;
	const QDir folder = QFileInfo(path).absoluteDir();
	QXmlStreamReader xml(&file);
	QString context;
	Message message;
	bool unfinished = false;
	while (!xml.atEnd()) {
		xml.readNext();
		if (xml.isStartElement()) {
			const auto name = xml.name();
			if (name == QLatin1String("name")) {
				context = xml.readElementText();
			} else if (name == QLatin1String("message")) {
				message = Message{context, {}, xml.attributes().value("numerus") == QLatin1String("yes"), {}, {}};
			} else if (name == QLatin1String("source")) {
				message.id = xml.readElementText();
			} else if (name == QLatin1String("location")) {
				message.locations.append(
				    {QDir::cleanPath(folder.absoluteFilePath(xml.attributes().value("filename").toString())),
				     xml.attributes().value("line").toInt()});
			} else if (name == QLatin1String("translation")) {
				const auto type = xml.attributes().value("type");
				unfinished = type == QLatin1String("unfinished") || type == QLatin1String("vanished") ||
				             type == QLatin1String("obsolete");
				if (!message.numerus) {
					const QString text = xml.readElementText();
					if (!unfinished && !text.isEmpty()) message.texts.append(text);
				}
			} else if (name == QLatin1String("numerusform")) {
				const QString text = xml.readElementText();
				if (!unfinished && !text.isEmpty()) message.texts.append(text);
			}
		} else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
			messages.insert({message.context, message.id}, message);
		}
	}
	return messages;
}

// The placeholders %1..%9 of a text, each once.
int placeholderCount(const QStringList &texts) {
	static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
	QSet<QString> found;
	for (const QString &text : texts)
		for (const auto &match : placeholder.globalMatch(text))
			found.insert(match.captured(1));
	return int(found.size());
}

// Reads source code from a position, stepping over string literals, and finds the brackets that close.
class SourceReader {
public:
	explicit SourceReader(const QString &text) : mText(text) {}

	// The position just after the literal that starts at `at` (a quote).
	int afterLiteral(int at) const {
		const QChar quote = mText.at(at);
		int i = at + 1;
		while (i < mText.size() && mText.at(i) != quote)
			i += mText.at(i) == QLatin1Char('\\') ? 2 : 1;
		return i + 1;
	}
	// The position of the bracket that closes the one open at `from` (which is inside it); -1 when none.
	int closing(int from) const {
		int depth = 0;
		for (int i = from; i < mText.size();) {
			const QChar c = mText.at(i);
			if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
				i = afterLiteral(i);
				continue;
			}
			if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) ++depth;
			if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
				if (depth == 0) return i;
				--depth;
			}
			++i;
		}
		return -1;
	}
	// The arguments between the bracket open at `open` and its closing one.
	QStringList arguments(int open, int *close) const {
		*close = closing(open + 1);
		QStringList found;
		if (*close < 0) return found;
		int start = open + 1;
		int depth = 0;
		for (int i = open + 1; i < *close;) {
			const QChar c = mText.at(i);
			if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
				i = afterLiteral(i);
				continue;
			}
			if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) ++depth;
			if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) --depth;
			if (c == QLatin1Char(',') && depth == 0) {
				found << mText.mid(start, i - start).trimmed();
				start = i + 1;
			}
			++i;
		}
		const QString last = mText.mid(start, *close - start).trimmed();
		if (!last.isEmpty() || !found.isEmpty()) found << last;
		return found;
	}
	int skipSpaces(int at) const {
		while (at < mText.size() && mText.at(at).isSpace())
			++at;
		return at;
	}
	// The name of the function whose call bracket is at `open`.
	QString functionBefore(int open) const {
		int end = open;
		while (end > 0 && mText.at(end - 1).isSpace())
			--end;
		int start = end;
		for (;;) {
			if (start > 0 && (mText.at(start - 1).isLetterOrNumber() || mText.at(start - 1) == QLatin1Char('_')))
				--start;
			else if (start > 2 && mText.mid(start - 2, 2) == QLatin1String("::") && start < end)
				start -= 2;
			else
				break;
		}
		return mText.mid(start, end - start);
	}
	// The bracket that opens the call holding the position; -1 when none.
	int openingBefore(int at) const {
		int depth = 0;
		for (int i = at - 1; i >= 0; --i) {
			const QChar c = mText.at(i);
			if (c == QLatin1Char(')')) ++depth;
			if (c == QLatin1Char('(')) {
				if (depth == 0) return i;
				--depth;
			}
		}
		return -1;
	}
	const QString &text() const {
		return mText;
	}

private:
	QString mText;
};

bool isTranslation(const QString &function) {
	static const QStringList names{"tr",         "qsTr", "translate", "qsTranslate", "QCoreApplication::translate",
	                               "QObject::tr"};
	return names.contains(function);
}

// What the code at a message's location fills of its text.
struct Filling {
	bool known = false; // false: the identifier is only marked or handed on there, and filled elsewhere
	int arguments = 0;  // placeholders given by .arg
	int replaced = 0;   // placeholders replaced by .replace("%n", ...), which may also aim at a translation's own
};

// Adds the .arg and .replace calls chained from `at`, just after a call.
void chained(const SourceReader &source, int at, bool script, Filling *filling) {
	static const QRegularExpression call(QStringLiteral("^\\.\\s*(arg|replace)\\s*\\("));
	static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
	for (;;) {
		at = source.skipSpaces(at);
		const auto match = call.match(source.text().mid(at, 40));
		if (!match.hasMatch()) return;
		int end = 0;
		const QStringList arguments = source.arguments(at + int(match.capturedLength()) - 1, &end);
		if (end < 0) return;
		if (match.captured(1) == QLatin1String("replace")) {
			if (!arguments.isEmpty() && arguments.first().contains(QLatin1Char('%'))) ++filling->replaced;
		} else if (script || arguments.size() < 2 || number.match(arguments.at(1)).hasMatch()) {
			// JavaScript's arg takes one value; C++'s arg(value, width[, base]) fills one placeholder too.
			++filling->arguments;
		} else {
			filling->arguments += int(arguments.size());
		}
		at = end + 1;
	}
}

// The .arg and .replace calls chained on the translation call at the literal, also on a choice between two
// translations, `(condition ? tr("a") : tr("b")).arg(x)`. A translation bound whole to a property that is filled
// with .arg where it is used (`removeAccessibleName: qsTr("x")` ... `removeAccessibleName.arg(y)`) is filled
// elsewhere; so is an identifier marked with QT_TR_NOOP and handed to another function.
Filling filledAt(const SourceReader &source, int literal, bool script, const QString &scripts) {
	int open = source.openingBefore(literal);
	if (open < 0) return {};
	int close = source.closing(open + 1);
	if (close < 0) return {};
	const QString function = source.functionBefore(open);
	if (function.endsWith(QLatin1String("_NOOP"))) {
		// tr(QT_TR_NOOP("id")): the outer call is the translation.
		const int outer = source.openingBefore(open);
		if (outer < 0 || !isTranslation(source.functionBefore(outer)) ||
		    source.skipSpaces(close + 1) != source.closing(outer + 1))
			return {};
		close = source.closing(outer + 1);
	} else if (!isTranslation(function)) {
		return {};
	}
	static const QRegularExpression boundProperty(QStringLiteral("(\\w+)\\s*:\\s*$"));
	const int nameStart = int(source.text().lastIndexOf(function, open));
	const int lineStart = int(source.text().lastIndexOf(QLatin1Char('\n'), nameStart)) + 1;
	const auto bound = boundProperty.match(source.text().mid(lineStart, nameStart - lineStart));
	if (script && bound.hasMatch() && scripts.contains(QLatin1Char('.') + bound.captured(1) + QLatin1String(".arg(")))
		return {};

	Filling filling{true, 0, 0};
	chained(source, close + 1, script, &filling);
	// Nothing chained: the chain may follow the brackets that only group a choice of translations.
	for (int group = source.openingBefore(open);
	     filling.arguments + filling.replaced == 0 && group >= 0 && source.functionBefore(group).isEmpty();
	     group = source.openingBefore(group)) {
		const int end = source.closing(group + 1);
		if (end < 0 || !source.text().mid(group + 1, end - group - 1).contains(QLatin1Char('?'))) break;
		chained(source, end + 1, script, &filling);
	}
	return filling;
}

// The position of the identifier's literal at the location's line, or just after it; -1 when not found.
int literalAt(const SourceReader &source, int line, const QString &id) {
	int at = 0;
	for (int current = 1; current < line && at >= 0; ++current) {
		at = int(source.text().indexOf(QLatin1Char('\n'), at));
		if (at >= 0) ++at;
	}
	if (at < 0) return -1;
	// The source writes the identifier's line breaks and quotes as escapes.
	QString written = id;
	written.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
	int found = -1;
	for (const QChar quote : {QLatin1Char('"'), QLatin1Char('\'')}) {
		QString literal = written;
		literal.replace(quote, QStringLiteral("\\") + quote);
		const int index = int(source.text().indexOf(quote + literal + quote, at));
		if (index >= 0 && (found < 0 || index < found)) found = index;
	}
	return found;
}

} // namespace

class TranslationsTest : public QObject {
	Q_OBJECT

	QHash<QPair<QString, QString>, Message> mSources;
	// Every QML and JavaScript source, one after the other.
	QString mScripts;

private slots:
	void initTestCase() {
		QTemporaryDir folder;
		QVERIFY(folder.isValid());
		const QString scan = folder.filePath(QStringLiteral("sources.ts"));
		QProcess lupdate;
		lupdate.setProcessChannelMode(QProcess::MergedChannels);
		lupdate.start(QStringLiteral(LUPDATE),
		              {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("absolute"),
		               QStringLiteral("-extensions"), QStringLiteral("cpp,hpp,qml,js"),
		               QStringLiteral(APPLICATION_SOURCE_DIR), QStringLiteral("-ts"), scan});
		QVERIFY(lupdate.waitForFinished(120000));
		QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());
		mSources = readCatalogue(scan);
		QDirIterator files(QStringLiteral(APPLICATION_SOURCE_DIR), {QStringLiteral("*.qml"), QStringLiteral("*.js")},
		                   QDir::Files, QDirIterator::Subdirectories);
		while (files.hasNext()) {
			QFile file(files.next());
			if (file.open(QIODevice::ReadOnly)) mScripts += QString::fromUtf8(file.readAll());
		}
		// The scan reaches the program's C++ and QML alike.
		QVERIFY(mSources.contains({QStringLiteral("App"), QStringLiteral("quit_action")}));
		QVERIFY(mSources.contains({QStringLiteral("MainWindow"), QStringLiteral("dialog_confirm")}) ||
		        mSources.contains({QStringLiteral("Dialog"), QStringLiteral("dialog_confirm")}));
	}

	void everyIdentifierHasItsTexts_data() {
		QTest::addColumn<QString>("language");
		for (const char *language : {"en", "fr", "de"})
			QTest::newRow(language) << QString::fromLatin1(language);
	}
	void everyIdentifierHasItsTexts() {
		QFETCH(QString, language);
		const auto catalogue =
		    readCatalogue(QStringLiteral(APPLICATION_SOURCE_DIR "/data/languages/") + language + ".ts");
		QVERIFY(!catalogue.isEmpty());
		QStringList missing;
		for (const auto &message : std::as_const(mSources)) {
			const auto found = catalogue.constFind({message.context, message.id});
			if (found == catalogue.constEnd() || found->texts.isEmpty())
				missing << message.context + " / " + message.id;
		}
		missing.sort();
		for (const QString &message : std::as_const(missing))
			qWarning().noquote() << message;
		QVERIFY2(missing.isEmpty(), qPrintable("identifiers without a text in " + language + ".ts (above)"));
	}

	// Each call fills the placeholders of its English text, and a text counted with %n is asked with a count.
	void callsFillThePlaceholders() {
		const auto english = readCatalogue(QStringLiteral(APPLICATION_SOURCE_DIR "/data/languages/en.ts"));
		QHash<QString, QString> files;
		QStringList wrong;
		for (const auto &message : std::as_const(mSources)) {
			const auto text = english.constFind({message.context, message.id});
			if (text == english.constEnd()) continue;
			if (!message.numerus && text->texts.join(QString()).contains(QLatin1String("%n")))
				wrong << QStringLiteral("%1 / %2: the text counts with %n, the call gives no count")
				             .arg(message.context, message.id);
			const int expected = placeholderCount(text->texts);
			for (const auto &location : message.locations) {
				if (!files.contains(location.file)) {
					QFile file(location.file);
					QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(location.file));
					files.insert(location.file, QString::fromUtf8(file.readAll()));
				}
				const SourceReader source(files.value(location.file));
				const int literal = literalAt(source, location.line, message.id);
				QVERIFY2(literal >= 0, qPrintable(location.file + ":" + QString::number(location.line)));
				const bool script =
				    !location.file.endsWith(QLatin1String(".cpp")) && !location.file.endsWith(QLatin1String(".hpp"));
				const Filling filling = filledAt(source, literal, script, mScripts);
				if (filling.known && (filling.arguments > expected || filling.arguments + filling.replaced < expected))
					wrong << QStringLiteral("%1:%2 %3 / %4: %5 placeholders, %6 filled")
					             .arg(QDir(APPLICATION_SOURCE_DIR).relativeFilePath(location.file))
					             .arg(location.line)
					             .arg(message.context, message.id)
					             .arg(expected)
					             .arg(filling.arguments + filling.replaced);
			}
		}
		wrong.sort();
		for (const QString &line : std::as_const(wrong))
			qWarning().noquote() << line;
		QVERIFY2(wrong.isEmpty(), "calls whose arguments do not match their text (above)");
	}
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
