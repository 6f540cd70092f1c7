#include "Utils.hpp"

#include <string_view>

#include <tessaron/address.hh>

#include "tool/Constants.hpp"

namespace {
constexpr bool EngineStringsAreUtf8 = std::string_view(Constants::TessaronLocaleEncoding) == "UTF-8";
}

Utils::Utils(QObject *parent) : QObject(parent) {}

// ---- objects and strings at the border with the engine

std::string Utils::appStringToCoreString(const QString &text) {
	if constexpr (EngineStringsAreUtf8)
		return text.toStdString();
	else
		return text.toLocal8Bit().toStdString();
}

QString Utils::coreStringToAppString(const std::string &text) {
	// The whole stored length: embedded zero bytes are kept, invalid bytes become replacement characters.
	if constexpr (EngineStringsAreUtf8)
		return QString::fromUtf8(text.data(), qsizetype(text.size()));
	else
		return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

QString Utils::uriOnly(const std::shared_ptr<const tessaron::Address> &address) {
	return address ? coreStringToAppString(address->asStringUriOnly()) : QString();
}

// ---- media

float Utils::computeVu(float volume) {
	constexpr float MinVolume = -20.0f;
	constexpr float MaxVolume = 4.0f;
	if (volume < MinVolume) return 0.0f;
	if (volume > MaxVolume) return 1.0f;
	return (volume - MinVolume) / (MaxVolume - MinVolume);
}
