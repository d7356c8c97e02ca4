// Bundles the Svelte pages as a site's build does, its components compiled
// by Svelte's own compiler: node build.mjs <folder of the bundles>
import * as esbuild from 'esbuild';
import sveltePlugin from 'esbuild-svelte';

const here = new URL('.', import.meta.url).pathname;
await esbuild.build({
    entryPoints: [here + 'tinymce_svelte.js'],
    bundle: true, minify: true, format: 'iife', logLevel: 'warning',
    conditions: ['svelte', 'browser'], mainFields: ['svelte', 'browser', 'module', 'main'],
    // What the compiler says of the libraries' own components is theirs.
    plugins: [sveltePlugin({
        filterWarnings: (warning) => !String(warning.filename).includes('node_modules'),
    })],
    outdir: process.argv[2],
});
