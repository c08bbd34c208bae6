" Run by editoren.sh: `:compiler paarzeichen`, g:datei opened and checked as
" the README says (`:make -- %:S`, whatever its name holds; g:optionen, where
" set, before the "--"), then
" `:cc N` for every entry of the quickfix list, one line each into g:aus:
" LINE:CHARACTER:CHAR-UNDER-CURSOR:ENCODING, CHARACTER counted from 1 in
" characters (composing ones on their own), as the test's table counts them.
set nomore
" The compiler's settings are the buffer's own: the file's buffer first.
execute 'edit' fnameescape(g:datei)
compiler paarzeichen
execute 'silent make' get(g:, 'optionen', '') '-- %:S'
let s:zeilen = []
for s:nr in range(1, len(getqflist()))
  execute 'silent cc' s:nr
  let s:text = getline('.')
  call add(s:zeilen, printf('%d:%d:%s:%s', line('.'),
        \ strchars(strpart(s:text, 0, col('.') - 1)) + 1,
        \ matchstr(s:text, '\%' . col('.') . 'c.'), &fileencoding))
endfor
call writefile(s:zeilen, g:aus)
qa!
