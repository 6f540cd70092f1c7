/*
 * Offers the program's fixed values through a QObject: the text accessors decode UTF-8 character
 * data into a new QString at each call, and the URI pattern is set up once, in the constructor.
 */
#include "Constants.hpp"

// The adjacent literals join into one pattern, so the last group reads tls, tcp, udp or dtls. A
// text without ";transport=" does not match.
Constants::Constants(QObject *parent) :
    QObject(parent),
    mUriRegExp(QStringLiteral("(sip|sips):[[:alnum:]]+[.]*[[[:alnum:]]+[.]*[[:alnum:]]+]*:?[0-9]*?;transport=(tls|tcp|"
                              "udp|dtls)")) {}

QStringList Constants::getReactionsList() {
	// The first entry is a heart followed by U+FE0F, which asks for its emoji form. The others are
	// single code points stored as surrogate pairs, so each string has size 2.
	return {QString::fromUtf8("\u2764\uFE0F"), QString::fromUtf8("\U0001F44D"), QString::fromUtf8("\U0001F602"),
	        QString::fromUtf8("\U0001F62E"),   QString::fromUtf8("\U0001F622"), QString::fromUtf8("\U0001F620")};
}

QString Constants::getDefaultFont() {
	return QString::fromUtf8(DefaultFont);
}

QString Constants::getDefaultLocale() {
	return QString::fromUtf8(DefaultLocale);
}

int Constants::getMaxMosaicParticipants() {
	return MaxMosaicParticipants;
}

QString Constants::getPasswordRecoveryUrl() {
	return QString::fromUtf8(PasswordRecoveryUrl);
}

QString Constants::getCguUrl() {
	return QString::fromUtf8(CguUrl);
}

QString Constants::getPrivatePolicyUrl() {
	return QString::fromUtf8(PrivatePolicyUrl);
}

QString Constants::getContactUrl() {
	return QString::fromUtf8(ContactUrl);
}

QString Constants::getTranslationUrl() {
	return QString::fromUtf8(TranslationUrl);
}
