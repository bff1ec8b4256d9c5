// The framework's exceptions. They are thrown by pointer, as the system's code catches them
// (catch (CArchiveException* e) { ...; e->Delete(); }).
#pragma once

#include "afxtypes.h"

// Heap objects that carry the cause of a failure from the throw to the catch. The catcher owns the
// object: it reads the public cause fields or What(), then ends it with Delete(). The AfxThrow
// functions below take the same cause numbers as the classes' constructors.
class AFX_API CException {
public:
    virtual ~CException();
    // The object must come from new and must not be touched afterwards. The virtual destructor
    // lets this work through a CException pointer.
    void Delete() { delete this; }
    // A short English description of the failure, for logs and messages.
    virtual const char* What() const { return "exception"; }
};

class AFX_API CArchiveException : public CException {
public:
    enum {
        none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema
    };
    explicit CArchiveException(int cause = none) : m_cause(cause) {}
    const char* What() const override;
    int m_cause;
};

class AFX_API CFileException : public CException {
public:
    // Causes belong to their own class: endOfFile is 14 here but 3 in CArchiveException.
    enum {
        none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied,
        invalidFile, removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation,
        lockViolation, diskFull, endOfFile
    };
    explicit CFileException(int cause = none, int osError = 0) : m_cause(cause), m_lOsError(osError) {}
    const char* What() const override;
    int m_cause;
    int m_lOsError;
};

class AFX_API CInvalidArgException : public CException {
public:
    const char* What() const override { return "invalid argument"; }
};

class AFX_API CMemoryException : public CException {
public:
    const char* What() const override { return "out of memory"; }
};

class AFX_API CNotSupportedException : public CException {
public:
    const char* What() const override { return "not supported"; }
};

// With noreturn, a caller needs no return statement after the call.
[[noreturn]] AFX_API void AfxThrowArchiveException(int cause);
[[noreturn]] AFX_API void AfxThrowFileException(int cause, int osError = 0);
[[noreturn]] AFX_API void AfxThrowInvalidArgException();
[[noreturn]] AFX_API void AfxThrowMemoryException();
[[noreturn]] AFX_API void AfxThrowNotSupportedException();
