/*
 * Connects expat's C callbacks to the virtual operations of one object. The constructor creates
 * the parser and registers captureless lambdas; during feed each of them goes through forward,
 * which finds the object again from the user data and calls the matching operation. An exception
 * from an operation is parked in m_pPendingException, the parser is stopped, and feed raises the
 * exception again once XML_Parse has returned. After an error or an exception the parser accepts
 * no more input until resetDocument has run.
 */
#include "editor/description/expatpp.h"

#include <new>

// The single gate between expat and the virtual operations. It is noexcept because its callers are
// expat's C frames, so whatever call throws has to be caught here.
template <typename Call>
void expatpp::forward(void* userData, Call call) noexcept
{
    auto* self = static_cast<expatpp*>(userData);
    // Expat may still deliver some events after XML_StopParser, for example the end of an empty
    // element. They are dropped, so the first exception is the one that feed reports.
    if (self->m_pPendingException)
        return;
    try
    {
        call(*self);
    }
    catch (...)
    {
        self->keepException();
    }
}

expatpp::expatpp() : m_pParser(XML_ParserCreate(nullptr))
{
    // When this throws, the destructor does not run, and there is no parser to free.
    if (m_pParser == nullptr)
        throw std::bad_alloc();
    registerHandlers();
}

expatpp::~expatpp()
{
    XML_ParserFree(m_pParser);
}

void expatpp::registerHandlers()
{
    // The pointer is stored as expatpp*, the same type that forward casts the void* back to. The
    // two must stay the same type.
    XML_SetUserData(m_pParser, this);
#ifdef SORVANE_EXPAT_HAS_REPARSE_DEFERRAL
    // Report every complete token as soon as its piece arrives, errors and lines included.
    XML_SetReparseDeferralEnabled(m_pParser, XML_FALSE);
#endif
    XML_SetElementHandler(
        m_pParser,
        [](void* u, const XML_Char* name, const XML_Char** attributes) {
            forward(u, [&](expatpp& self) { self.startElement(name, attributes); });
        },
        [](void* u, const XML_Char* name) { forward(u, [&](expatpp& self) { self.endElement(name); }); });
    XML_SetCharacterDataHandler(m_pParser, [](void* u, const XML_Char* text, int length) {
        forward(u, [&](expatpp& self) { self.charData(text, length); });
    });
    XML_SetProcessingInstructionHandler(m_pParser, [](void* u, const XML_Char* target, const XML_Char* data) {
        forward(u, [&](expatpp& self) { self.processingInstruction(target, data); });
    });
    // Setting this handler also stops expat from expanding internal entities in the text:
    // references to them arrive at defaultHandler instead of charData.
    XML_SetDefaultHandler(m_pParser, [](void* u, const XML_Char* text, int length) {
        forward(u, [&](expatpp& self) { self.defaultHandler(text, length); });
    });
    XML_SetUnparsedEntityDeclHandler(m_pParser, [](void* u, const XML_Char* entityName, const XML_Char* base,
                                                   const XML_Char* systemId, const XML_Char* publicId,
                                                   const XML_Char* notationName) {
        forward(u, [&](expatpp& self) { self.unparsedEntityDecl(entityName, base, systemId, publicId, notationName); });
    });
    XML_SetNotationDeclHandler(m_pParser, [](void* u, const XML_Char* notationName, const XML_Char* base,
                                             const XML_Char* systemId, const XML_Char* publicId) {
        forward(u, [&](expatpp& self) { self.notationDecl(notationName, base, systemId, publicId); });
    });
    XML_SetNotStandaloneHandler(m_pParser, [](void* u) {
        // If the operation throws, the answer stays 0, which expat takes as a refusal of the
        // document; feed then raises the kept exception rather than reporting that error.
        int answer = 0;
        forward(u, [&](expatpp& self) { answer = self.notStandaloneHandler(); });
        return answer;
    });
    XML_SetNamespaceDeclHandler(
        m_pParser,
        [](void* u, const XML_Char* prefix, const XML_Char* uri) {
            forward(u, [&](expatpp& self) { self.startNamespace(prefix, uri); });
        },
        [](void* u, const XML_Char* prefix) { forward(u, [&](expatpp& self) { self.endNamespace(prefix); }); });
}

// Must be called from inside a catch block, since std::current_exception gives null elsewhere.
// XML_FALSE makes the stop final: the parse cannot be resumed, only reset.
void expatpp::keepException() noexcept
{
    m_pPendingException = std::current_exception();
    XML_StopParser(m_pParser, XML_FALSE);
}

bool expatpp::feed(const char* data, int length, bool isFinal)
{
    const XML_Status status = XML_Parse(m_pParser, data, length, isFinal ? XML_TRUE : XML_FALSE);
    // Tested before the status, because a stopped parse also returns XML_STATUS_ERROR and the
    // exception would otherwise pass for bad XML.
    if (m_pPendingException)
    {
        std::exception_ptr pending = m_pPendingException;
        // Cleared before the rethrow, as a leftover pointer would make forward drop every later
        // event; the local copy keeps the exception alive.
        m_pPendingException = nullptr;
        std::rethrow_exception(pending);
    }
    return status != XML_STATUS_ERROR;
}

void expatpp::resetDocument()
{
    m_pPendingException = nullptr;
    XML_ParserReset(m_pParser, nullptr);
    // XML_ParserReset removes the handlers and the user data, so without this call the next
    // document would be parsed without a single event.
    registerHandlers();
}

XML_Error expatpp::errorCode() const
{
    return XML_GetErrorCode(m_pParser);
}

const XML_LChar* expatpp::errorText() const
{
    return XML_ErrorString(errorCode());
}

XML_Size expatpp::currentLine() const
{
    return XML_GetCurrentLineNumber(m_pParser);
}

// The defaults ignore their events, so a derived class overrides just the ones it needs.
void expatpp::startElement(const XML_Char*, const XML_Char**) {}
void expatpp::endElement(const XML_Char*) {}
void expatpp::charData(const XML_Char*, int) {}
void expatpp::processingInstruction(const XML_Char*, const XML_Char*) {}
void expatpp::defaultHandler(const XML_Char*, int) {}
// Expat asks this when a document depends on an external subset or parameter entities without
// being declared standalone. The 0 makes the parse fail with XML_ERROR_NOT_STANDALONE; a derived
// class that accepts such documents must return another value.
int expatpp::notStandaloneHandler()
{
    return 0;
}
void expatpp::unparsedEntityDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}
void expatpp::notationDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}
void expatpp::startNamespace(const XML_Char*, const XML_Char*) {}
void expatpp::endNamespace(const XML_Char*) {}
