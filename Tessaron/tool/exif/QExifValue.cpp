/*
 * Stores a value as a type code, an element count and a QVariant, where the constructor chosen by
 * the argument type sets the code. The getters test that code before they unpack the variant and
 * return zero or an empty result on a mismatch. Copies share the same data, which nothing here
 * changes once it is built.
 */
#include "QExifValue.hpp"

#include <QSharedData>
#include <QVariant>

class QExifValuePrivate : public QSharedData {
public:
	QExifValuePrivate(quint16 type, int count, QVariant payload) :
	    type(type), count(count), payload(std::move(payload)) {}
	quint16 type;
	int count;
	QVariant payload;
};

namespace {
// One shared instance marks the null value, and isNull() compares pointers with it. A value built
// from an empty quint8 vector has the same type and count but is not null.
const QExplicitlySharedDataPointer<QExifValuePrivate> &nullValue() {
	static const QExplicitlySharedDataPointer<QExifValuePrivate> instance(
	    new QExifValuePrivate(QExifValue::Byte, 0, QVariant::fromValue(QVector<quint8>())));
	return instance;
}

template <typename T> QExifValuePrivate *make(QExifValue::Type type, const QVector<T> &values) {
	return new QExifValuePrivate(type, int(values.size()), QVariant::fromValue(values));
}

// T must be the element type that was stored, or the variant yields an empty vector and the result
// is 0.
template <typename T> T single(const QVariant &payload) {
	const auto values = payload.value<QVector<T>>();
	return values.size() == 1 ? values.first() : T(0);
}
} // namespace

QExifValue::QExifValue() : d(nullValue()) {}
QExifValue::QExifValue(const QVector<quint8> &values) : d(make(Byte, values)) {}
// The count is that of the file format, in UTF-8 bytes plus the closing NUL: "ABC" counts 4.
QExifValue::QExifValue(const QString &text, TextEncoding encoding) {
	Q_UNUSED(encoding)
	d = new QExifValuePrivate(Ascii, int(text.toUtf8().size()) + 1, text);
}
QExifValue::QExifValue(const QVector<quint16> &values) : d(make(Short, values)) {}
QExifValue::QExifValue(const QVector<quint32> &values) : d(make(Long, values)) {}
QExifValue::QExifValue(const QVector<QExifURational> &values) : d(make(Rational, values)) {}
QExifValue::QExifValue(const QByteArray &bytes) : d(new QExifValuePrivate(Undefined, int(bytes.size()), bytes)) {}
QExifValue::QExifValue(const QVector<qint32> &values) : d(make(SignedLong, values)) {}
QExifValue::QExifValue(const QVector<QExifSRational> &values) : d(make(SignedRational, values)) {}
QExifValue::QExifValue(const QExifValue &other) = default;
QExifValue &QExifValue::operator=(const QExifValue &other) = default;
QExifValue::~QExifValue() = default;

bool QExifValue::isNull() const {
	return d == nullValue();
}

int QExifValue::type() const {
	return d->type;
}

int QExifValue::count() const {
	return d->count;
}

quint16 QExifValue::toShort() const {
	return d->type == Byte || d->type == Short ? quint16(toLong()) : 0;
}

quint32 QExifValue::toLong() const {
	if (d->count != 1) return 0;
	switch (d->type) {
		case Byte:
			return single<quint8>(d->payload);
		case Short:
			return single<quint16>(d->payload);
		case Long:
			return single<quint32>(d->payload);
		case SignedLong:
			// A negative number keeps its bit pattern: -1 comes out as 4,294,967,295, and a cast
			// to qint32 restores it.
			return quint32(single<qint32>(d->payload));
		default:
			return 0;
	}
}

QString QExifValue::toString() const {
	return d->type == Ascii ? d->payload.toString() : QString();
}

QByteArray QExifValue::toByteArray() const {
	return d->type == Undefined ? d->payload.toByteArray() : QByteArray();
}

QVector<quint16> QExifValue::toShortVector() const {
	return d->type == Short ? d->payload.value<QVector<quint16>>() : QVector<quint16>();
}
