// A reference to something callable, for callbacks handed down a call: no copy and no allocation (the callable
// must outlive the call it is handed to), so that media threads can pass lambdas through virtual functions.
#pragma once

#include <utility>

namespace tessaron {

template <class Signature> class FunctionRef;

template <class R, class... Args> class FunctionRef<R(Args...)> {
public:
	template <class F>
	FunctionRef(F &callable) :
	    mObject(&callable), mCall([](void *object, Args... args) -> R {
		    return (*static_cast<F *>(object))(std::forward<Args>(args)...);
	    }) {}
	R operator()(Args... args) const {
		return mCall(mObject, std::forward<Args>(args)...);
	}

private:
	void *mObject;
	R (*mCall)(void *, Args...);
};

} // namespace tessaron
