// Calls ready once an element the selector names stands inside the area: a
// component may mount its editor's view a frame or two after it was made.
export function whenPresent(area, selector, ready) {
    const look = () => {
        if (area.querySelector(selector))
            ready();
        else
            requestAnimationFrame(look);
    };
    look();
}
