// Notes where each form of the top page, or of a frame of the top page's
// origin, is sent. It runs in the program's own script world from the moment
// a document is created, and keeps the addresses on the top page's window of
// that world, where the program asks for them and page scripts cannot reach.
// Frames of another origin note nothing: reaching the top page fails there.
(function () {
    'use strict';
    const sentKey = Symbol.for('scrivolt: forms sent');
    const keptAddresses = 20;
    let topPage;
    try {
        topPage = window.top;
        if (topPage !== window && topPage.location.origin !== location.origin)
            return;
    } catch (error) {
        return;
    }
    // A page's form may hold a control named "action" that hides the
    // form's own property; the prototype's getter sees past it.
    const formAction = Object.getOwnPropertyDescriptor(HTMLFormElement.prototype, 'action').get;
    function onSubmit(event) {
        const form = event.target;
        if (!(form instanceof HTMLFormElement))
            return;
        let address = formAction.call(form);
        const submitter = event.submitter;
        if (submitter && Element.prototype.hasAttribute.call(submitter, 'formaction'))
            address = String(submitter.formAction);
        let sent;
        try {
            sent = topPage[sentKey];
            if (!Array.isArray(sent)) {
                sent = [];
                Object.defineProperty(topPage, sentKey, { value: sent, configurable: true });
            }
        } catch (error) {
            return;
        }
        sent.push(String(address));
        if (sent.length > keptAddresses)
            sent.splice(0, sent.length - keptAddresses);
    }
    addEventListener('submit', onSubmit, true);
})();
