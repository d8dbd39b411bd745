// The application core is a static library of the areas below the views;
// this file keeps it a valid library while an area has no sources yet.
namespace tavro {}
