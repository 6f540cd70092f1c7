// One typed value of an EXIF directory entry (bytes, text, numbers, rationals), implicitly shared.
// Made by QExifImageHeader while it reads a JPEG's metadata; the thumbnail provider reads the orientation from it.
#pragma once

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QPair>
#include <QString>
#include <QVector>

using QExifURational = QPair<quint32, quint32>;
using QExifSRational = QPair<qint32, qint32>;

class QExifValuePrivate;

class QExifValue {
public:
	// TIFF 6.0 field-type codes; SBYTE, SSHORT, FLOAT and DOUBLE are not supported.
	enum Type {
		Byte = 1,
		Ascii = 2,
		Short = 3,
		Long = 4,
		Rational = 5,
		Undefined = 7,
		SignedLong = 9,
		SignedRational = 10,
	};
	enum TextEncoding { NoEncoding, AsciiEncoding, JisEncoding, UnicodeEncoding, UndefinedEncoding };

	QExifValue();
	explicit QExifValue(const QVector<quint8> &values);
	explicit QExifValue(const QString &text, TextEncoding encoding = NoEncoding);
	explicit QExifValue(const QVector<quint16> &values);
	explicit QExifValue(const QVector<quint32> &values);
	explicit QExifValue(const QVector<QExifURational> &values);
	explicit QExifValue(const QByteArray &bytes);
	explicit QExifValue(const QVector<qint32> &values);
	explicit QExifValue(const QVector<QExifSRational> &values);
	QExifValue(const QExifValue &other);
	QExifValue &operator=(const QExifValue &other);
	~QExifValue();

	bool isNull() const;
	int type() const;
	int count() const;

	// The single element of a Byte or Short value of count 1, else 0.
	quint16 toShort() const;
	// The single element of a Byte, Short, Long or SignedLong value of count 1, else 0.
	quint32 toLong() const;
	QString toString() const;
	QByteArray toByteArray() const;
	QVector<quint16> toShortVector() const;

private:
	QExplicitlySharedDataPointer<QExifValuePrivate> d;
};
