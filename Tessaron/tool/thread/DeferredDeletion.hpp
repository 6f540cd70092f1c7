// The deleter of the program's shared objects (QSharedPointer and std::shared_ptr of QObjects), which every thread
// may hold: the object is deleted by its own thread's event loop, whichever thread lets it go last.
#pragma once

class QObject;

// Posts the object's deletion to its thread, as QObject::deleteLater does, except while the application object goes:
// see the definition.
void deferDeletion(QObject *object);
