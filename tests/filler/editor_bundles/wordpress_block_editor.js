// The block editor standing on its own, as its documentation shows one: the
// blocks are React state under BlockEditorProvider and are edited in the
// iframe canvas, the post's title in an area of its own above them. When the
// form is sent the page writes the title into its box and the blocks,
// serialised, into the content box.
import React from 'react';
import { createRoot } from 'react-dom/client';
import { BlockCanvas, BlockEditorProvider, BlockList } from '@wordpress/block-editor';
import { registerCoreBlocks } from '@wordpress/block-library';
import { createBlock, parse, serialize } from '@wordpress/blocks';
import '@wordpress/components/build-style/style.css';
import '@wordpress/block-editor/build-style/style.css';
import '@wordpress/block-library/build-style/style.css';
import '@wordpress/block-library/build-style/editor.css';

const e = React.createElement;
let registered = false;

window.startWordPressBlockEditor = function (area, titleBox, contentBox, ready) {
    if (!registered) {
        registerCoreBlocks();
        registered = true;
    }
    let latest = null;
    const title = React.createRef();
    function PostEditor() {
        const [blocks, setBlocks] = React.useState(() => {
            const parsed = parse(contentBox.value);
            return parsed.length > 0 ? parsed : [createBlock('core/paragraph')];
        });
        latest = blocks;
        return e(BlockEditorProvider, { value: blocks, onInput: setBlocks, onChange: setBlocks },
            e(BlockCanvas, { height: '500px' },
                e('div', { className: 'editor-post-title' },
                    e('h1', {
                        ref: title,
                        className: 'wp-block-post-title editor-post-title__input',
                        contentEditable: true,
                        suppressContentEditableWarning: true,
                        role: 'textbox',
                        'aria-label': 'Add title',
                        'aria-multiline': false,
                    }, titleBox.value)),
                e(BlockList, { className: 'wp-site-blocks' })));
    }
    contentBox.form.addEventListener('submit', () => {
        titleBox.value = title.current ? title.current.textContent : '';
        contentBox.value = serialize(latest);
    });
    createRoot(area).render(e(PostEditor));
    // Ready once the canvas shows its blocks and the title.
    const started = setInterval(() => {
        const canvas = area.querySelector('iframe[name="editor-canvas"]');
        const inside = canvas && canvas.contentDocument;
        if (inside && inside.querySelector('.block-editor-block-list__layout [contenteditable="true"]')
            && inside.querySelector('.editor-post-title__input')) {
            clearInterval(started);
            ready();
        }
    }, 50);
};
