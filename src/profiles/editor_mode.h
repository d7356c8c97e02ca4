#pragma once

namespace Scrivolt {

// Whether the article editor was opened to create a profile or to change the
// one selected in the article manager. The manager sets it just before it
// opens the editor; the editor's OK reads it.
enum class ArticleEditorMode
{
    Add,
    Edit
};

inline ArticleEditorMode EditorMode = ArticleEditorMode::Add;

} // namespace Scrivolt
