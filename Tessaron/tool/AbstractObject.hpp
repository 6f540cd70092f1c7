// Mixin of every GUI-side and engine-side object that writes log lines under its class name and checks the
// thread it runs in. A class declares its name with DECLARE_ABSTRACT_OBJECT in a public section.
#pragma once

#include <QString>

#define DECLARE_ABSTRACT_OBJECT(CLASS)                                                                                 \
	static constexpr char gClassName[] = #CLASS;                                                                       \
	QString getClassName() const override {                                                                            \
		return QString::fromUtf8(gClassName);                                                                          \
	}

class AbstractObject {
public:
	virtual ~AbstractObject() = default;

	virtual QString getClassName() const = 0;
	// "[<class name>]: %1": callers fill the placeholder with the text of the line, log().arg(text).
	virtual QString log() const;

	static bool isInTessaronThread();
	static bool mustBeInTessaronThread(const QString &context);
	static bool mustBeInMainThread(const QString &context);
};
