# Sourced by the end-to-end tests that grade: saving through a file dialog by keyboard, and the
# default sheet made in the window and exported as a PDF from the print preview (with its
# grading marks, on by default), its first page drawn as a copier would at 200 dpi:
# "$work/scan.png".

# The key that opens a save dialog pressed in a window, the path typed, and the file waited for.
#   save_through_dialog WINDOW_ID KEY DIALOG_TITLE PATH
save_through_dialog() {
    local window=$1 key=$2 title=$3 path=$4 dialog
    xdotool windowfocus --sync "$window" key "$key"
    dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    [ -n "$dialog" ] || fail "$key opened no $title dialog"
    sleep 0.5
    xdotool windowfocus --sync "$dialog" key ctrl+a type "$path"
    xdotool key Return
    for _ in $(seq 100); do [ -s "$path" ] && break; sleep 0.1; done
    [ -s "$path" ] || fail "nothing was saved through $title"
}

#   export_default_page WINDOW_ID
export_default_page() {
    local window=$1
    xdotool mousemove --window "$window" 712 16 click 1 # 生成题目
    sleep 0.5
    xdotool windowfocus --sync "$window" key ctrl+p
    local preview
    preview=$(timeout 20 xdotool search --sync --onlyvisible --name '^打印预览$' | head -n 1)
    [ -n "$preview" ] || fail "Ctrl+P opened no print preview"
    sleep 1
    save_through_dialog "$preview" alt+e 导出PDF "$work/sheet.pdf"
    xdotool windowfocus --sync "$preview" key Escape
    pdftoppm -r 200 -gray -png -f 1 -l 1 -singlefile "$work/sheet.pdf" "$work/scan"
}
