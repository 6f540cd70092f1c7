/*
 * Gives each object an opaque pointer: the one passed to setImplPtr, otherwise its own address.
 */
#include <tessaron/object.hh>

namespace tessaron {

Object::Object() = default;
Object::~Object() = default;

void *Object::cPtr() const {
	return const_cast<void *>(mImpl ? mImpl : static_cast<const void *>(this));
}

void Object::setImplPtr(const void *impl) {
	mImpl = impl;
}

} // namespace tessaron
