/*
 * Gives archive and file errors a readable text and keeps the throwing in a few helper functions.
 * The helpers throw pointers to heap objects, so a handler must catch the pointer type and release
 * it with Delete, as the CArchive destructor does.
 */
#include "afxexcept.h"

CException::~CException() = default;

const char* CArchiveException::What() const {
    switch (m_cause) {
    case readOnly: return "archive: store on a loading archive";
    case endOfFile: return "archive: unexpected end of file";
    case writeOnly: return "archive: load on a storing archive";
    case badIndex: return "archive: bad object index";
    case badClass: return "archive: unknown or unexpected class";
    case badSchema: return "archive: unsupported schema";
    default: return "archive: error";
    }
}

const char* CFileException::What() const {
    switch (m_cause) {
    case fileNotFound: return "file not found";
    case badPath: return "bad path";
    case accessDenied: return "access denied";
    case badSeek: return "bad seek";
    case hardIO: return "input/output error";
    case diskFull: return "disk full";
    case endOfFile: return "end of file";
    // Causes without a text of their own, such as tooManyOpenFiles and invalidFile, end up here.
    default: return "file error";
    }
}

void AfxThrowArchiveException(int cause) { throw new CArchiveException(cause); }
void AfxThrowFileException(int cause, int osError) { throw new CFileException(cause, osError); }
void AfxThrowInvalidArgException() { throw new CInvalidArgException(); }
void AfxThrowMemoryException() { throw new CMemoryException(); }
void AfxThrowNotSupportedException() { throw new CNotSupportedException(); }
