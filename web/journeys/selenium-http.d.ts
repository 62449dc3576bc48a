// Node resolves the client's HTTP module only by its file name (no
// directory imports in ES modules); its types are published under the
// directory's name.
declare module 'selenium-webdriver/http/index.js' {
  export * from 'selenium-webdriver/http';
}
