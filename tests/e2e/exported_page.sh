# Sourced by the end-to-end tests that grade: the default sheet made in the window and exported
# as a PDF from the print preview (with its grading marks, on by default), the file named by
# keyboard, and its first page drawn as a copier would at 200 dpi: "$work/scan.png".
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
    xdotool windowfocus --sync "$preview" key alt+e
    local exported
    exported=$(timeout 20 xdotool search --sync --onlyvisible --name '^导出PDF$' | head -n 1)
    [ -n "$exported" ] || fail "导出PDF opened no file dialog"
    sleep 0.5
    xdotool windowfocus --sync "$exported" key ctrl+a type "$work/sheet.pdf"
    xdotool key Return
    for _ in $(seq 100); do [ -s "$work/sheet.pdf" ] && break; sleep 0.1; done
    [ -s "$work/sheet.pdf" ] || fail "the PDF was not exported"
    xdotool windowfocus --sync "$preview" key Escape
    pdftoppm -r 200 -gray -png -f 1 -l 1 -singlefile "$work/sheet.pdf" "$work/scan"
}
